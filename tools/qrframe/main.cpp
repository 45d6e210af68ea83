// Writes the picture a camera would see when held over a watch's QR code: the code in the scanner's
// window of a phone-sized frame. scripts/run hands it to the application as its camera.
//   quorvane-qr-frame TEXT OUT.png

#include "platform/media/QRCodeImage.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: quorvane-qr-frame TEXT OUT.png\n");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvane-qr-frame TEXT OUT.png\n");
        return 2;
    }
    // The scan window of a 320 x 568 point screen: 200 points square, 145 from the top.
    const gfx::ImagePtr frame =
        media::QRCodeImage::frameWithCode(argv[1], gfx::Size{320, 568}, gfx::Point{60, 145}, 200, 2);
    std::ofstream out(argv[2], std::ios::binary);
    if (!frame || !(out << frame->pngData())) {
        std::fprintf(stderr, "quorvane-qr-frame: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
