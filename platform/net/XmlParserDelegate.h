#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace net {

struct XmlAttribute {
    std::string name; // as written, prefix included
    std::string value;
};

// The events of a parse, in document order. Names are reported as written (no namespace processing);
// character data arrives in pieces with entities decoded. Not implementing an event ignores it.
class XmlParserDelegate {
public:
    virtual ~XmlParserDelegate() = default;
    virtual void didStartElement(const std::string& /*name*/,
                                 const std::vector<XmlAttribute>& /*attributes*/) {}
    virtual void foundCharacters(std::string_view /*text*/) {}
    virtual void didEndElement(const std::string& /*name*/) {}
};

} // namespace net
