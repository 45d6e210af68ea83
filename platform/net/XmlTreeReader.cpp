#include "platform/net/XmlTreeReader.h"

#include <cstdlib>
#include <mutex>
#include <pugixml.hpp>

namespace net {
namespace {

// Character data, whitespace included, CDATA sections, line ends normalised, the standard entities
// decoded; the document type kept as a node only so that it can be refused; no processing
// instructions, comments or declarations.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_ws_pcdata | pugi::parse_doctype;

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

// The deepest element still open where a parse broke off: the last element on the path to the
// document's last node.
pugi::xml_node deepestOpenElement(const pugi::xml_document& document) {
    pugi::xml_node deepest;
    for (pugi::xml_node node = document.last_child(); node; node = node.last_child()) {
        if (node.type() == pugi::node_element)
            deepest = node;
    }
    return deepest;
}

// Reports one element and everything in it, without recursion. Answers false when stopped.
bool walk(pugi::xml_node top, pugi::xml_node open, XmlTreeEvents& events) {
    std::size_t depth = 1;
    pugi::xml_node node = top;
    if (!events.didStartElement(node.name()))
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
            if (++depth > XmlTreeReader::kMaxDepth || !events.didStartElement(node.name()))
                return false;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (!events.foundCharacters(node.value()))
                return false;
            break;
        default:
            break;
        }
    }
}

} // namespace

bool XmlTreeReader::read(std::string_view document, XmlTreeEvents& events) {
    installBoundedAllocation();
    thread_local std::string scratch;
    scratch.assign(document);
    scratch.push_back('\0'); // so that text running to the very end is kept whole
    bool complete = false;
    {
        const TreeBudget budget;
        pugi::xml_document tree;
        const pugi::xml_parse_result parsed =
            tree.load_buffer_inplace(scratch.data(), scratch.size(), kParseOptions, pugi::encoding_utf8);
        const pugi::xml_node open = parsed ? pugi::xml_node() : deepestOpenElement(tree);
        bool stopped = false;
        bool seenRoot = false;
        for (pugi::xml_node node = tree.first_child(); node && !stopped; node = node.next_sibling()) {
            if (node.type() == pugi::node_doctype || (node.type() == pugi::node_element && seenRoot)) {
                stopped = true; // a document type, or a second root element
            } else if (node.type() == pugi::node_element) {
                seenRoot = true;
                stopped = !walk(node, open, events);
            }
        }
        complete = parsed && seenRoot && !stopped;
    }
    if (scratch.capacity() > kKeptScratch)
        std::string().swap(scratch);
    return complete;
}

} // namespace net
