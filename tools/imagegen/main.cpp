// imagegen <output-folder>: draws the application's picture resources into the folder.

#include "tools/imagegen/Catalogue.h"
#include "tools/imagegen/ImageWriter.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: imagegen <output-folder>\n";
        return 2;
    }
    const imagegen::ImageSpecs specs = imagegen::catalogue();
    const std::vector<std::string> failures = imagegen::writeImages(specs, argv[1]);
    for (const std::string& failure : failures)
        std::cerr << "imagegen: " << failure << '\n';
    std::cout << "imagegen: wrote " << specs.size() - failures.size() << " of " << specs.size()
              << " images to " << argv[1] << '\n';
    return failures.empty() ? 0 : 1;
}
