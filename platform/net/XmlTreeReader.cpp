#include "platform/net/XmlTreeReader.h"

#include "platform/net/XmlCharacterData.h"
#include "platform/net/XmlMarkup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace net {
namespace {

// Character data, whitespace included, CDATA sections, line ends normalised; the document type kept
// as a node only so that it can be refused, comments so that they can be checked; declarations
// recognised, so that one inside an element breaks the parse; no processing instructions.
// References are left as written: the walk decodes them, refusing those XML refuses, which pugixml
// would pass (XmlCharacterData). What stands before the root element is checked on the text
// (XmlMarkup): pugixml keeps no node of text there.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_eol | pugi::parse_ws_pcdata |
                                   pugi::parse_doctype | pugi::parse_comments | pugi::parse_declaration;

// Only what the document needs kept beyond this after a parse, so that one large reply does not stay
// in a thread's memory.
constexpr std::size_t kKeptScratch = std::size_t{1} << 20;

// The tree's memory left to the parse running on this thread; null outside one (no bound).
thread_local std::size_t* treeBytesLeft = nullptr;

void* boundedAllocate(std::size_t size) {
    if (treeBytesLeft != nullptr) {
        if (size > *treeBytesLeft)
            return nullptr; // the parse ends as out of memory
        *treeBytesLeft -= size;
    }
    return std::malloc(size);
}

void installBoundedAllocation() {
    static std::once_flag installed;
    // pugixml's own default is malloc and free, so memory it took before stays freeable.
    std::call_once(installed, [] { pugi::set_memory_management_functions(&boundedAllocate, &std::free); });
}

class TreeBudget {
public:
    TreeBudget() : left_(XmlTreeReader::kMaxTreeBytes) { treeBytesLeft = &left_; }
    ~TreeBudget() { treeBytesLeft = nullptr; }
    TreeBudget(const TreeBudget&) = delete;
    TreeBudget& operator=(const TreeBudget&) = delete;

private:
    std::size_t left_;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Past the first `close` from `from` on, or npos.
std::size_t pastNext(std::string_view text, std::size_t from, std::string_view close) {
    const std::size_t found = text.find(close, from);
    return found == std::string_view::npos ? found : found + close.size();
}

// Past the end tag of `name` that starts at `at`, or npos when none starts there.
std::size_t pastEndTag(std::string_view text, std::size_t at, std::string_view name) {
    if (text.substr(at, 2) != "</" || text.substr(at + 2, name.size()) != name)
        return std::string_view::npos;
    std::size_t end = at + 2 + name.size();
    while (end < text.size() && isSpace(text[end]))
        ++end;
    return end < text.size() && text[end] == '>' ? end + 1 : std::string_view::npos;
}

// Where a node ends in the text as written, and whether that end also ended it (an empty-element
// tag); `at` is npos when the text breaks off inside it.
struct NodeEnd {
    std::size_t at = std::string_view::npos;
    bool ended = false;
};

NodeEnd endOfNode(std::string_view text, std::size_t start, pugi::xml_node_type type) {
    switch (type) {
    case pugi::node_pcdata:
        return {text.find('<', start)};
    case pugi::node_cdata:
        return {pastNext(text, start, "]]>")};
    case pugi::node_comment:
        return {pastNext(text, start, "-->")};
    case pugi::node_element: {
        char quote = 0;
        for (std::size_t i = start; i < text.size(); ++i) {
            if (quote != 0) {
                quote = text[i] == quote ? 0 : quote;
            } else if (text[i] == '"' || text[i] == '\'') {
                quote = text[i];
            } else if (text[i] == '>') {
                return {i + 1, text[i - 1] == '/'};
            }
        }
        return {};
    }
    default:
        return {};
    }
}

// How many of the open elements (names deepest first) end in the text from `at` on: their end tags
// in turn, with only comments and processing instructions between them (and white space outside
// the root), each complete within the text.
std::size_t endTagsFrom(std::string_view text, std::size_t at, const std::vector<std::string_view>& open) {
    std::size_t ended = 0;
    while (ended < open.size() && at < text.size()) {
        std::size_t next = std::string_view::npos;
        if (isSpace(text[at]))
            next = at + 1;
        else if (text.substr(at, 4) == "<!--")
            next = pastXmlComment(text, at);
        else if (text.substr(at, 2) == "<?")
            next = pastXmlProcessingInstruction(text, at);
        else if ((next = pastEndTag(text, at, open[ended])) != std::string_view::npos)
            ++ended;
        if (next == std::string_view::npos)
            break;
        at = next;
    }
    return ended;
}

// The deepest element still open where a parse of `buffer` (a copy of `original`) broke off at
// `breakAt`: the elements on the path to the document's last node are open but for those whose end
// the text as written holds, complete, between that node and the break. Null when none is open.
pugi::xml_node deepestOpenElement(const pugi::xml_document& tree, const char* buffer,
                                  std::string_view original, std::size_t breakAt) {
    std::vector<pugi::xml_node> path; // outermost first
    pugi::xml_node last;
    for (pugi::xml_node node = tree.last_child(); node; node = node.last_child()) {
        if (node.type() == pugi::node_element)
            path.push_back(node);
        last = node;
    }
    if (path.empty())
        return {};
    // Names and values of the tree lie in the buffer, where they were written in the text.
    const char* start = last.type() == pugi::node_element ? last.name() : last.value();
    if (start < buffer || start >= buffer + original.size())
        return path.back();
    const std::string_view text = original.substr(0, std::min(original.size(), breakAt + 1));
    const NodeEnd end = endOfNode(text, static_cast<std::size_t>(start - buffer), last.type());
    std::size_t ended = 0;
    if (end.at != std::string_view::npos) {
        ended = end.ended ? 1 : 0;
        std::vector<std::string_view> open;
        for (std::size_t i = path.size() - ended; i-- > 0;)
            open.emplace_back(path[i].name());
        ended += endTagsFrom(text, end.at, open);
    }
    return ended < path.size() ? path[path.size() - 1 - ended] : pugi::xml_node();
}

// Whether an attribute's name is written twice in its element's start tag.
bool hasRepeatedAttribute(pugi::xml_node element) {
    pugi::xml_attribute first = element.first_attribute();
    if (!first || !first.next_attribute())
        return false;
    std::vector<std::string_view> names;
    for (const pugi::xml_attribute attribute : element.attributes())
        names.emplace_back(attribute.name());
    std::ranges::sort(names);
    return std::ranges::adjacent_find(names) != names.end();
}

// Reports an element's start, unless XML refuses one of its attributes (a value, or a name written
// twice): the reading stops there, as a parser's would inside the start tag.
bool startElement(pugi::xml_node element, XmlTreeEvents& events) {
    for (const pugi::xml_attribute attribute : element.attributes()) {
        if (!isXmlAttributeValue(attribute.value()))
            return false;
    }
    return !hasRepeatedAttribute(element) && events.didStartElement(element.name());
}

// Reports a text node. Its references are decoded where the text lies, in the document's buffer
// (pugixml reads in place, and its nodes' values point into that buffer); a text that XML refuses
// stops the reading before it.
bool reportText(pugi::xml_node text, XmlTreeEvents& events) {
    if (text.type() == pugi::node_cdata)
        return isXmlCdata(text.value()) && events.foundCharacters(text.value());
    char* const value = const_cast<char*>(text.value());
    const auto decoded = decodeCharacterDataInPlace(value, std::strlen(value));
    return decoded && events.foundCharacters(std::string_view(value, *decoded));
}

// Reports one element and everything in it, without recursion. Answers false when stopped.
bool walk(pugi::xml_node top, pugi::xml_node open, XmlTreeEvents& events) {
    std::size_t depth = 1;
    pugi::xml_node node = top;
    if (!startElement(node, events))
        return false;
    for (;;) {
        if (pugi::xml_node child = node.first_child()) {
            node = child;
        } else {
            // Leave the node, and each parent whose last child it was.
            for (;;) {
                if (node.type() == pugi::node_element) {
                    if (node == open || !events.didEndElement(node.name()))
                        return false;
                    if (--depth == 0)
                        return true;
                }
                if (pugi::xml_node next = node.next_sibling()) {
                    node = next;
                    break;
                }
                node = node.parent();
            }
        }
        switch (node.type()) {
        case pugi::node_element:
            if (++depth > XmlTreeReader::kMaxDepth || !startElement(node, events))
                return false;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (!reportText(node, events))
                return false;
            break;
        case pugi::node_comment:
            if (!isXmlComment(node.value()))
                return false;
            break;
        default:
            break;
        }
    }
}

// Reports the document's root element and everything in it, up to the end of `open` (not included).
// Answers whether it was reported whole: one root element, no document type, not stopped.
bool report(const pugi::xml_document& tree, pugi::xml_node open, XmlTreeEvents& events) {
    bool seenRoot = false;
    for (pugi::xml_node node = tree.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype || (node.type() == pugi::node_element && seenRoot))
            return false; // a document type, or a second root element
        if (node.type() == pugi::node_element) {
            seenRoot = true;
            if (!walk(node, open, events))
                return false;
        }
    }
    return seenRoot;
}

// Parses `size` bytes in place, the last of them a terminating zero (so that text running to the very
// end is kept whole), and reports them when they parse. Answers whether they parsed; `complete` tells
// whether they were reported whole. A document that does not parse is reported up to its break when
// its `original` text is given, on which the ends of the elements open at the break are judged.
bool parseAndReport(char* data, std::size_t size, XmlTreeEvents& events,
                    std::optional<std::string_view> original, bool& complete) {
    const TreeBudget budget;
    pugi::xml_document tree;
    const pugi::xml_parse_result parsed =
        tree.load_buffer_inplace(data, size, kParseOptions, pugi::encoding_utf8);
    if (parsed) {
        complete = report(tree, {}, events);
        return true;
    }
    complete = false;
    if (original)
        report(tree, deepestOpenElement(tree, data, *original, static_cast<std::size_t>(parsed.offset)),
               events);
    return false;
}

} // namespace

bool XmlTreeReader::read(std::string_view document, XmlTreeEvents& events) {
    if (!isXmlProlog(document))
        return false; // nothing stands before the root element, so nothing is reported
    installBoundedAllocation();
    thread_local std::string scratch;
    scratch.assign(document);
    scratch.push_back('\0');
    bool complete = false;
    parseAndReport(scratch.data(), scratch.size(), events, document, complete);
    if (scratch.capacity() > kKeptScratch)
        std::string().swap(scratch);
    return complete;
}

bool XmlTreeReader::readInPlace(std::string& document, XmlTreeEvents& events, const OriginalText& original) {
    if (!isXmlProlog(document))
        return false;
    installBoundedAllocation();
    bool complete = false;
    // The string's own terminator is the zero the parse needs; the parse writes nothing else there.
    if (!parseAndReport(document.data(), document.size() + 1, events, std::nullopt, complete))
        return read(original(), events);
    return complete;
}

} // namespace net
