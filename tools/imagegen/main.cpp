// imagegen <output-folder>: draws the application's picture resources into the folder.

#include "tools/imagegen/Catalogue.h"
#include "tools/imagegen/ImageWriter.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: imagegen <output-folder>\n";
        return 2;
    }
    const imagegen::ImageRecipes recipes = imagegen::catalogue();
    const std::vector<std::string> failures = imagegen::writeImages(recipes, argv[1]);
    for (const std::string& failure : failures)
        std::cerr << "imagegen: " << failure << '\n';
    std::cout << "imagegen: wrote " << recipes.size() - failures.size() << " of " << recipes.size()
              << " images to " << argv[1] << '\n';
    return failures.empty() ? 0 : 1;
}
