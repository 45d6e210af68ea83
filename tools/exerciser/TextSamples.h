#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exerciser {

// The kinds of text a person types into a field, by the names the step log keeps: an ordinary text,
// none, 500 characters, characters outside the basic plane, quotes with XML and SQL specials, and
// digits alone.
const std::vector<std::string_view>& textSampleKinds();
// The text of the kind; an unknown kind is the ordinary text.
std::string textSample(std::string_view kind);

} // namespace exerciser
