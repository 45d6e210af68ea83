/*
 * Finds where each piece of markup ends (names, comments, processing instructions and the XML
 * declaration) by walking bytes between `at` and `end`, answering null when XML refuses them.
 * Names take their ASCII bytes from a table and leave other bytes to readXmlCharacter and the name
 * lookups. Comments and instructions go through nextCharacterOf, so every character they pass over
 * is checked. A declaration is first told apart from an instruction by isXmlDeclaration; its text
 * between "<?xml" and "?>" is then read as pseudo-attributes by DeclarationText, in the fixed
 * order version, encoding, standalone.
 */
#include "platform/net/XmlMarkup.h"

#include "platform/net/XmlCharacterData.h"
#include "platform/net/XmlCharacters.h"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace net {
namespace {

enum class NameByte : unsigned char { None, Follows, Starts };

// ASCII's name characters.
constexpr std::array<NameByte, 128> kAsciiName = [] {
    // The array is value-initialised, so every byte not set below reads as None, control bytes and
    // other punctuation included.
    std::array<NameByte, 128> bytes{};
    for (int c = '0'; c <= '9'; ++c)
        bytes[c] = NameByte::Follows;
    bytes['-'] = bytes['.'] = NameByte::Follows;
    for (int c = 'a'; c <= 'z'; ++c)
        bytes[c] = bytes[c - 'a' + 'A'] = NameByte::Starts;
    bytes['_'] = bytes[':'] = NameByte::Starts;
    return bytes;
}();

// Past one character of a name at `at`, or null when the character there cannot stand there.
const char* pastNameCharacter(const char* at, const char* end, bool first) {
    const auto c = static_cast<unsigned char>(*at);
    if (c < 0x80) {
        const NameByte kind = kAsciiName[c];
        // A Starts byte may also stand after the first, since every character that starts a name
        // is also a name character.
        return kind == NameByte::Starts || (!first && kind == NameByte::Follows) ? at + 1 : nullptr;
    }
    // A byte from 0x80 on is decoded first; a malformed or disallowed sequence ends the name
    // there.
    const XmlCharacter character = readXmlCharacter(at, end);
    if (character.length == 0)
        return nullptr;
    const bool allowed = first ? isXmlNameStart(character.code) : isXmlNameCharacter(character.code);
    return allowed ? at + character.length : nullptr;
}

bool isReservedTarget(std::string_view target) {
    // Only ASCII letters are folded. "XmL" is reserved, but "xml-stylesheet" is not, because the
    // size must be exactly 3.
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    return target.size() == 3 && lower(target[0]) == 'x' && lower(target[1]) == 'm' &&
           lower(target[2]) == 'l';
}

// Past the text up to and with the first "?>" from `at`, each character before it one XML allows.
const char* pastInstructionEnd(const char* at, const char* end) {
    // Each "?" is tested for a following ">"; a "?" alone is part of the text. The walk answers
    // null once nextCharacterOf meets a disallowed character.
    for (const char* question = nextCharacterOf(at, end, '?'); question != nullptr;
         question = nextCharacterOf(question + 1, end, '?')) {
        // A "?" as the last byte before `end` cannot close the instruction, so the search moves on
        // and runs out.
        if (end - question >= 2 && question[1] == '>')
            return question + 2;
    }
    return nullptr;
}

// The pseudo-attributes of a declaration, as written between "<?xml" and "?>".
class DeclarationText {
public:
    explicit DeclarationText(std::string_view text) : text_(text) {}

    // Reads `name`="value" after white space; answers its value, or nothing when another stands
    // there (then nothing is read) or it is malformed (then the text is refused).
    std::optional<std::string_view> read(std::string_view name) {
        std::size_t at = 0;
        while (at < text_.size() && isXmlSpace(text_[at]))
            ++at;
        // With no white space first, with the text used up, or with another name standing there,
        // nothing is consumed, so the caller can try the next name. Any text left over is caught
        // later by ended().
        if (at == 0 || at == text_.size() || text_.substr(at, name.size()) != name)
            return std::nullopt;
        std::size_t next = at + name.size();
        while (next < text_.size() && isXmlSpace(text_[next]))
            ++next;
        // A name that is only a prefix, as in "versionX=", lands here and refuses the text.
        if (next == text_.size() || text_[next] != '=') {
            refused_ = true;
            return std::nullopt;
        }
        ++next;
        while (next < text_.size() && isXmlSpace(text_[next]))
            ++next;
        // A missing quote gives '\0', which matches neither kind and refuses the text.
        const char quote = next < text_.size() ? text_[next] : '\0';
        const std::size_t close =
            quote == '"' || quote == '\'' ? text_.find(quote, next + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            refused_ = true;
            return std::nullopt;
        }
        const std::string_view value = text_.substr(next + 1, close - next - 1);
        // Everything through the closing quote is consumed, so the next read starts at the white
        // space that must come before the next name.
        text_.remove_prefix(close + 1);
        return value;
    }

    bool refused() const { return refused_; }
    // Whether only white space is left.
    bool ended() const { return text_.find_first_not_of(" \t\n\r") == std::string_view::npos; }

private:
    std::string_view text_;
    bool refused_ = false;
};

bool isValueCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool isValue(std::string_view value) {
    for (const char c : value) {
        if (!isValueCharacter(c))
            return false;
    }
    return true;
}

// An empty value, or one that starts with a digit, ".", "_" or "-", is refused; "UTF-8" and
// "ISO-8859-1" pass.
bool isEncodingName(std::string_view value) {
    return !value.empty() && ((value[0] >= 'a' && value[0] <= 'z') || (value[0] >= 'A' && value[0] <= 'Z')) &&
           isValue(value);
}

// Only version is required. Encoding and standalone may each be absent, but only in this order,
// because read consumes nothing when another name stands first.
bool isDeclarationText(std::string_view text) {
    DeclarationText declaration(text);
    const auto version = declaration.read("version");
    if (!version || !isValue(*version))
        return false;
    const auto encoding = declaration.read("encoding");
    // refused() is checked after each read, because a malformed pair stops partway and leaves its
    // text unconsumed.
    if (declaration.refused() || (encoding && !isEncodingName(*encoding)))
        return false;
    const auto standalone = declaration.read("standalone");
    if (declaration.refused() || (standalone && *standalone != "yes" && *standalone != "no"))
        return false;
    // White space may come before "?>". Any other text left over, such as an unknown
    // pseudo-attribute or one out of order, refuses the declaration.
    return declaration.ended();
}

} // namespace

const char* pastXmlName(const char* at, const char* end) {
    // An empty range answers `at`, the same as when no name starts there, so callers compare the
    // answer with `at`.
    if (at == end)
        return at;
    const char* next = pastNameCharacter(at, end, true);
    return next == nullptr ? at : pastXmlNameCharacters(next, end);
}

const char* pastXmlNameCharacters(const char* at, const char* end) {
    while (at < end) {
        // A reply's names are ASCII: only a character past it is looked up.
        const auto c = static_cast<unsigned char>(*at);
        // An ASCII byte needs only the table; None ends the name there without refusing anything.
        if (c < 0x80) {
            if (kAsciiName[c] == NameByte::None)
                break;
            ++at;
            continue;
        }
        // A multibyte character that cannot stand in a name ends the name; it does not refuse the
        // document.
        const char* after = pastNameCharacter(at, end, false);
        if (after == nullptr)
            break;
        at = after;
    }
    return at;
}

const char* pastXmlComment(const char* at, const char* end) {
    // The search starts past the four bytes of "<!--" and tests each "-" found for a second one.
    for (const char* dash = nextCharacterOf(at + 4, end, '-'); dash != nullptr;
         dash = nextCharacterOf(dash + 1, end, '-')) {
        // The first "--" must be the close. Anything after it but ">" refuses the comment, so
        // "<!-- a --->" is refused, while "<!---->" ends at its ">".
        if (end - dash >= 2 && dash[1] == '-')
            return end - dash >= 3 && dash[2] == '>' ? dash + 3 : nullptr;
    }
    return nullptr;
}

const char* pastXmlProcessingInstruction(const char* at, const char* end) {
    // The target starts past "<?". An empty target is refused, and so is "xml" in any case.
    const char* const target = at + 2;
    const char* const targetEnd = pastXmlName(target, end);
    if (targetEnd == target ||
        isReservedTarget(std::string_view(target, static_cast<std::size_t>(targetEnd - target))))
        return nullptr;
    // An instruction may be its target alone, as in "<?pi?>".
    if (end - targetEnd >= 2 && targetEnd[0] == '?' && targetEnd[1] == '>')
        return targetEnd + 2;
    // Otherwise white space must part the target from its text, so "<?pi!?>" is refused.
    if (targetEnd == end || !isXmlSpace(*targetEnd))
        return nullptr;
    return pastInstructionEnd(targetEnd, end);
}

bool isXmlDeclaration(const char* at, const char* end) {
    if (end - at < 5 || std::memcmp(at, "<?xml", 5) != 0)
        return false;
    // "<?xml" at the very end, or followed by a byte that cannot go on a name, counts as a
    // declaration. "<?xml-stylesheet" goes on the name and is an instruction.
    return end - at == 5 || pastNameCharacter(at + 5, end, false) == nullptr;
}

const char* pastXmlDeclaration(const char* at, const char* end) {
    // The text starts right after "<?xml", so the white space before version belongs to it, as
    // read requires.
    const char* const text = at + 5;
    const char* const past = pastInstructionEnd(text, end);
    if (past == nullptr)
        return nullptr;
    // The two bytes of "?>" are left out of the text that is checked.
    return isDeclarationText(std::string_view(text, static_cast<std::size_t>(past - 2 - text))) ? past
                                                                                                : nullptr;
}

} // namespace net
