// imagegen <images-folder> [<help-folder>]: draws the application's picture resources into the first
// folder and, when a second is named, the simulated service's help pictures into it.

#include "tools/imagegen/Catalogue.h"
#include "tools/imagegen/HelpPages.h"
#include "tools/imagegen/ImageWriter.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: imagegen <images-folder> [<help-folder>]\n";
        return 2;
    }
    const imagegen::ImageRecipes recipes = imagegen::catalogue();
    std::vector<std::string> failures = imagegen::writeImages(recipes, argv[1]);
    std::cout << "imagegen: wrote " << recipes.size() - failures.size() << " of " << recipes.size()
              << " images to " << argv[1] << '\n';
    if (argc == 3) {
        const std::vector<std::string> help = imagegen::writeHelpPages(argv[2]);
        std::cout << "imagegen: wrote " << imagegen::helpPages().size() - help.size() << " help pictures to "
                  << argv[2] << '\n';
        failures.insert(failures.end(), help.begin(), help.end());
    }
    for (const std::string& failure : failures)
        std::cerr << "imagegen: " << failure << '\n';
    return failures.empty() ? 0 : 1;
}
