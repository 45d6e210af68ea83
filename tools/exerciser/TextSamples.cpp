/*
 * Maps the names of text samples to the texts typed into fields; the names are what the step log
 * keeps, so renaming one changes what older logs type.
 */
#include "tools/exerciser/TextSamples.h"

namespace exerciser {

const std::vector<std::string_view>& textSampleKinds() {
    static const std::vector<std::string_view> kinds{"ordinary", "empty", "long", "astral", "specials", "digits"};
    return kinds;
}

std::string textSample(std::string_view kind) {
    if (kind == "empty")
        return {};
    if (kind == "long") {
        std::string text;
        // Ten characters at a time, to exactly 500.
        while (text.size() < 500)
            text += "abcdefghij";
        return text;
    }
    if (kind == "astral")
        return "\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
               "\xF0\x9F\x91\xA7 \xF0\xA0\x80\x80";
    if (kind == "specials")
        return R"(O'Brien "x" <b>&amp;</b> ]]> '; DROP TABLE favourite_info;-- %s \0)";
    if (kind == "digits")
        return "13800000009";
    return "Tom 7";
}

} // namespace exerciser
