// Writes the picture a camera would see when held over a watch's QR code: the code in the scanner's
// window of a phone-sized frame. scripts/run hands it to the application as its camera.
//   quorvane-qr-frame --text TEXT --out FILE.png

#include "platform/core/CommandLine.h"
#include "platform/media/QRCodeImage.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string text;
    std::string out;
    core::CommandLine line("quorvane-qr-frame", "  Writes a camera frame showing the text's QR code in the scanner's window.");
    line.option("text", "TEXT", "what the code holds (a bind number)", [&text](const std::string& value) {
        text = value;
        return !value.empty();
    });
    line.option("out", "FILE", "the PNG to write", [&out](const std::string& value) {
        out = value;
        return !value.empty();
    });
    if (const auto exit = line.parse(argc, argv))
        return *exit;
    if (text.empty() || out.empty()) {
        std::cerr << "quorvane-qr-frame: --text and --out are both needed\n" << line.usage();
        return 2;
    }
    // The scan window of a 320 x 568 point screen: 200 points square, 145 from the top.
    const gfx::ImagePtr frame =
        media::QRCodeImage::frameWithCode(text, gfx::Size{320, 568}, gfx::Point{60, 145}, 200, 2);
    std::ofstream file(out, std::ios::binary);
    if (!frame || !(file << frame->pngData())) {
        std::cerr << "quorvane-qr-frame: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
