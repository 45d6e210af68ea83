#pragma once

#include "tools/imagegen/ImageRecipe.h"

#include <filesystem>
#include <string>
#include <vector>

namespace imagegen {

// Resources are drawn at scale 2: a picture of w by h points is 2w by 2h pixels.
inline constexpr int imageScale = 2;

// The file a picture is stored in: "<name>@2x.png".
std::filesystem::path imageFileName(const std::string& name);

// Draws `recipe` and writes it into `folder`. Answers the empty text, or what went wrong.
std::string writeImage(const ImageRecipe& recipe, const std::filesystem::path& folder);

// Writes every picture into `folder` (made when missing); answers one message per failure.
std::vector<std::string> writeImages(const ImageRecipes& recipes, const std::filesystem::path& folder);

} // namespace imagegen
