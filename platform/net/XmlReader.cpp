#include "platform/net/XmlReader.h"

#include "platform/net/XmlCharacterData.h"
#include "platform/net/XmlMarkup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace net {
namespace {

bool startsWith(const char* at, const char* end, std::string_view text) {
    return static_cast<std::size_t>(end - at) >= text.size() &&
           std::memcmp(at, text.data(), text.size()) == 0;
}

std::string_view between(const char* begin, const char* end) {
    return {begin, static_cast<std::size_t>(end - begin)};
}

// Whether a start tag names an attribute twice.
bool hasRepeatedName(std::span<std::string_view> names) {
    if (names.size() <= 8) {
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
                names.begin() + static_cast<std::ptrdiff_t>(i))
                return true;
        }
        return false;
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// One reading of one document, from its first byte to its end or to what stops it.
class Reading {
public:
    Reading(char* begin, char* end, XmlReaderEvents& events) : at_(begin), end_(end), events_(events) {}

    bool document() {
        if (startsWith(at_, end_, "\xEF\xBB\xBF"))
            at_ += 3;
        if (isXmlDeclaration(at_, end_) && !pass(pastXmlDeclaration(at_, end_)))
            return false;
        if (!miscellany() || at_ == end_ || !element())
            return false;
        return miscellany() && at_ == end_;
    }

private:
    // White space, comments and processing instructions, up to anything else or the end.
    bool miscellany() {
        while (at_ < end_) {
            if (isXmlSpace(*at_)) {
                ++at_;
            } else if (startsWith(at_, end_, "<!--")) {
                if (!pass(pastXmlComment(at_, end_)))
                    return false;
            } else if (startsWith(at_, end_, "<?")) {
                if (!pass(pastXmlProcessingInstruction(at_, end_)))
                    return false;
            } else {
                return true;
            }
        }
        return true;
    }

    // Moves to where the markup just read ends; false when it was refused.
    bool pass(const char* past) {
        if (past == nullptr)
            return false;
        at_ = const_cast<char*>(past); // within the document, which is ours to change
        return true;
    }

    // The root element and everything in it, up to its end tag. What stands before it that is not
    // its start tag (text, a document type, a CDATA section) is refused here.
    bool element() {
        if (!startTag())
            return false;
        while (depth_ > 0) {
            if (!characterData() || at_ == end_)
                return false;
            const char next = end_ - at_ > 1 ? at_[1] : '\0';
            bool read = false;
            if (next == '/')
                read = endTag();
            else if (next == '?')
                read = pass(pastXmlProcessingInstruction(at_, end_));
            else if (startsWith(at_, end_, "<!--"))
                read = pass(pastXmlComment(at_, end_));
            else if (startsWith(at_, end_, "<![CDATA["))
                read = cdataSection();
            else
                read = startTag();
            if (!read)
                return false;
        }
        return true;
    }

    // The start tag at `at_` ("<" and a name, its attributes, then ">" or "/>"), reported once it
    // has been read whole.
    bool startTag() {
        if (*at_ != '<')
            return false;
        const char* const name = at_ + 1;
        const char* const nameEnd = pastXmlName(name, end_);
        if (nameEnd == name)
            return false;
        const char* at = nameEnd;
        std::size_t attributes = 0;
        for (;;) {
            const char* const spaced = at;
            while (at < end_ && isXmlSpace(*at))
                ++at;
            if (at == end_)
                return false;
            if (*at == '>' || *at == '/')
                break;
            const char* const attribute = at;
            at = pastXmlName(attribute, end_);
            if (attribute == spaced || at == attribute || attributes == attributes_.size())
                return false; // an attribute needs white space before it, and a name
            attributes_[attributes++] = between(attribute, at);
            while (at < end_ && isXmlSpace(*at))
                ++at;
            if (at == end_ || *at != '=')
                return false;
            ++at;
            while (at < end_ && isXmlSpace(*at))
                ++at;
            if (at == end_ || (*at != '"' && *at != '\'') || (at = pastAttributeValue(at, end_)) == nullptr)
                return false;
        }
        const bool empty = *at == '/';
        if (empty && (end_ - at < 2 || at[1] != '>'))
            return false;
        if (hasRepeatedName(std::span(attributes_.data(), attributes)) || depth_ == open_.size())
            return false;
        const std::string_view element = between(name, nameEnd);
        pass(at + (empty ? 2 : 1));
        if (!events_.didStartElement(element))
            return false;
        if (empty)
            return events_.didEndElement(element);
        open_[depth_++] = element;
        return true;
    }

    // The end tag at `at_` of the innermost open element: "</", its name, white space, ">".
    bool endTag() {
        const std::string_view element = open_[depth_ - 1];
        const char* at = at_ + 2;
        // The open element's name, and no further character of a name after it.
        if (!startsWith(at, end_, element) ||
            pastXmlNameCharacters(at + element.size(), end_) != at + element.size())
            return false;
        at += element.size();
        while (at < end_ && isXmlSpace(*at))
            ++at;
        if (at == end_ || *at != '>')
            return false;
        pass(at + 1);
        --depth_;
        return events_.didEndElement(element);
    }

    // An element's text up to the next markup, reported as far as XML takes it.
    bool characterData() {
        char* const text = at_;
        const CharacterData read = readCharacterData(text, end_);
        at_ = read.stop;
        if (read.textEnd != text && !events_.foundCharacters(between(text, read.textEnd)))
            return false;
        return !read.refused;
    }

    bool cdataSection() {
        char* const text = at_ + 9;
        const CharacterData read = readCdataSection(text, end_);
        if (read.textEnd != text && !events_.foundCharacters(between(text, read.textEnd)))
            return false;
        at_ = read.stop + 3;
        return !read.refused;
    }

    char* at_;
    char* const end_;
    XmlReaderEvents& events_;
    std::array<std::string_view, XmlReader::kMaxDepth> open_; // the open elements' names, outermost first
    std::size_t depth_ = 0;
    std::array<std::string_view, XmlReader::kMaxAttributes> attributes_; // those of the start tag being read
};

} // namespace

bool XmlReader::readInPlace(std::string& document, XmlReaderEvents& events) {
    return Reading(document.data(), document.data() + document.size(), events).document();
}

bool XmlReader::read(std::string_view document, XmlReaderEvents& events) {
    std::string copy(document);
    return readInPlace(copy, events);
}

} // namespace net
