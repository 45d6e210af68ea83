#include "platform/gfx/Font.h"

#include "platform/core/Text.h"

#include <cmath>
#include <memory>
#include <mutex>

namespace gfx {

namespace {

// Advance of one character in ems: wide (CJK and other East Asian) characters take a whole em,
// others about half of one.
double advanceInEms(char32_t c, bool bold) {
    if (c >= 0x1100 && (c <= 0x115f || (c >= 0x2e80 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7a3) ||
                        (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
                        (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6))) {
        return 1.0;
    }
    return bold ? 0.58 : 0.55;
}

// The line breaks the drawing starts a new line at: line feed, carriage return (alone or before a
// line feed), and the line and paragraph separators.
constexpr char32_t kLineBreak = '\n';
bool breaksLine(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

// Decodes UTF-8 leniently: a byte that starts no valid sequence counts as one character. Every line
// break reaches the visitor as one kLineBreak.
template <typename Visit> void forEachCharacter(std::string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = core::utf8SequenceLength(lead);
        if (i + length > text.size()) {
            length = 1;
        }
        char32_t code = length == 1 ? lead : lead & (0x3f >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        const bool crBeforeLf = code == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (!crBeforeLf) {
            visit(breaksLine(code) ? kLineBreak : code);
        }
        i += length;
    }
}

std::mutex measurerMutex;
std::shared_ptr<const Font::Measurer>& installedMeasurer() {
    static std::shared_ptr<const Font::Measurer> measurer;
    return measurer;
}

std::shared_ptr<const Font::Measurer> currentMeasurer() {
    std::lock_guard lock(measurerMutex);
    return installedMeasurer();
}

} // namespace

void Font::setMeasurer(Measurer measurer) {
    std::lock_guard lock(measurerMutex);
    installedMeasurer() = measurer ? std::make_shared<const Measurer>(std::move(measurer)) : nullptr;
}

double Font::lineHeight() const {
    return std::ceil(pointSize * 1.2);
}

Size Font::sizeOfText(std::string_view text) const {
    if (const auto measurer = currentMeasurer()) {
        return (*measurer)(*this, text, 0, 0);
    }
    double width = 0;
    double widest = 0;
    int lines = 1;
    forEachCharacter(text, [&](char32_t c) {
        if (c == kLineBreak) {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            return;
        }
        width += advanceInEms(c, bold) * pointSize;
    });
    widest = std::max(widest, width);
    return {std::ceil(widest), text.empty() ? 0 : lineHeight() * lines};
}

Size Font::sizeOfText(std::string_view text, double width, int maxLines) const {
    if (const auto measurer = currentMeasurer()) {
        return (*measurer)(*this, text, width, maxLines);
    }
    if (text.empty()) {
        return {0, 0};
    }
    double line = 0;
    double widest = 0;
    int lines = 1;
    forEachCharacter(text, [&](char32_t c) {
        const double advance = advanceInEms(c, bold) * pointSize;
        if (c == kLineBreak || (width > 0 && line + advance > width && line > 0)) {
            widest = std::max(widest, line);
            line = c == kLineBreak ? 0 : advance;
            ++lines;
            return;
        }
        line += advance;
    });
    widest = std::max(widest, line);
    if (maxLines > 0) {
        lines = std::min(lines, maxLines);
    }
    return {std::ceil(width > 0 ? std::min(widest, width) : widest), lineHeight() * lines};
}

} // namespace gfx
