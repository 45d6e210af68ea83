#include "simulator/SoapRequestReader.h"

#include "platform/net/XmlParser.h"

#include <map>
#include <memory>
#include <optional>

namespace simulator {
namespace {

constexpr std::string_view kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kAddressing = "http://www.w3.org/2005/08/addressing";
constexpr std::string_view kAnonymous = "http://www.w3.org/2005/08/addressing/anonymous";

struct Element {
    std::string name;
    std::vector<net::XmlAttribute> attributes;
    std::vector<std::unique_ptr<Element>> children;
    std::string text; // all character data directly inside, concatenated
};

class TreeBuilder final : public net::XmlParserDelegate {
public:
    void didStartElement(const std::string& name, const std::vector<net::XmlAttribute>& attributes) override {
        auto element = std::make_unique<Element>();
        element->name = name;
        element->attributes = attributes;
        Element* raw = element.get();
        if (open_.empty())
            root = std::move(element);
        else
            open_.back()->children.push_back(std::move(element));
        open_.push_back(raw);
    }
    void foundCharacters(std::string_view text) override {
        if (!open_.empty())
            open_.back()->text.append(text);
    }
    void didEndElement(const std::string&) override { open_.pop_back(); }

    std::unique_ptr<Element> root;

private:
    std::vector<Element*> open_;
};

struct Name {
    std::string uri;
    std::string local;
    bool operator==(const Name&) const = default;
};

using Scope = std::map<std::string, std::string>; // prefix ("" for the default) -> namespace URI

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The element's own scope, and its name resolved in it; nothing when a prefix is not declared.
std::optional<Name> resolve(const Element& element, Scope& scope) {
    for (const net::XmlAttribute& attribute : element.attributes) {
        if (attribute.name == "xmlns")
            scope[""] = attribute.value;
        else if (attribute.name.starts_with("xmlns:"))
            scope[attribute.name.substr(6)] = attribute.value;
    }
    const std::size_t colon = element.name.find(':');
    const std::string prefix = colon == std::string::npos ? "" : element.name.substr(0, colon);
    const std::string local = colon == std::string::npos ? element.name : element.name.substr(colon + 1);
    const auto found = scope.find(prefix);
    if (found == scope.end())
        return prefix.empty() ? std::optional<Name>(Name{"", local}) : std::nullopt;
    return Name{found->second, local};
}

// An attribute's value by resolved name; unprefixed attributes have no namespace.
std::optional<std::string> attribute(const Element& element, const Scope& scope, const Name& name) {
    for (const net::XmlAttribute& item : element.attributes) {
        const std::size_t colon = item.name.find(':');
        if (colon == std::string::npos || item.name.starts_with("xmlns"))
            continue;
        const auto found = scope.find(item.name.substr(0, colon));
        if (found != scope.end() && Name{found->second, item.name.substr(colon + 1)} == name)
            return item.value;
    }
    return std::nullopt;
}

bool hasPlainAttributes(const Element& element) {
    for (const net::XmlAttribute& item : element.attributes) {
        if (item.name != "xmlns" && !item.name.starts_with("xmlns:"))
            return true;
    }
    return false;
}

// The path of an http URL ("/Client" of "http://host:6699/Client").
std::optional<std::string> httpPath(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://"))
        return std::nullopt;
    const std::size_t authority = url.find("://") + 3;
    const std::size_t slash = url.find('/', authority);
    return slash == std::string::npos ? std::string("/") : url.substr(slash);
}

class Reader {
public:
    Reader(const std::string& serviceNamespace, const std::string& servicePath)
        : serviceUri_("http://" + serviceNamespace + "/"), actionPrefix_(serviceUri_ + "IClient/"),
          servicePath_(servicePath) {}

    std::variant<ServiceCall, SoapRequestReader::Refusal> read(const Element& root) {
        Scope scope;
        const auto envelope = resolve(root, scope);
        if (!envelope || envelope->local != "Envelope")
            return sender("the document is not a SOAP envelope");
        if (envelope->uri == kSoap11)
            return SoapRequestReader::Refusal{"s:VersionMismatch", "SOAP 1.1 is not accepted"};
        if (envelope->uri != kSoap12)
            return sender("the envelope is not in the SOAP 1.2 namespace");
        if (!isBlank(root.text))
            return sender("text directly inside the envelope");

        const Element* header = nullptr;
        const Element* body = nullptr;
        Scope headerScope;
        Scope bodyScope;
        for (const auto& child : root.children) {
            Scope childScope = scope;
            const auto name = resolve(*child, childScope);
            if (name && *name == Name{std::string(kSoap12), "Header"} && !header && !body) {
                header = child.get();
                headerScope = childScope;
            } else if (name && *name == Name{std::string(kSoap12), "Body"} && !body) {
                body = child.get();
                bodyScope = childScope;
            } else {
                return sender("unexpected element " + child->name + " in the envelope");
            }
        }
        if (!header)
            return sender("the envelope has no header");
        if (!body)
            return sender("the envelope has no body");

        ServiceCall call;
        if (auto refusal = readHeader(*header, headerScope, call.action))
            return *refusal;
        if (auto refusal = readBody(*body, bodyScope, call))
            return *refusal;
        return call;
    }

private:
    static SoapRequestReader::Refusal sender(std::string reason) { return {"s:Sender", std::move(reason)}; }

    std::optional<SoapRequestReader::Refusal> readHeader(const Element& header, const Scope& scope,
                                                         std::string& action) {
        bool sawAction = false;
        for (const auto& child : header.children) {
            Scope childScope = scope;
            const auto name = resolve(*child, childScope);
            if (!name)
                return sender("undeclared prefix in " + child->name);
            if (name->uri != kAddressing) {
                const auto must = attribute(*child, childScope, {std::string(kSoap12), "mustUnderstand"});
                if (must == "1" || must == "true")
                    return SoapRequestReader::Refusal{"s:MustUnderstand",
                                                      "header " + child->name + " is not understood"};
                continue;
            }
            if (name->local == "Action") {
                if (sawAction)
                    return sender("two Action headers");
                sawAction = true;
                if (!child->text.starts_with(actionPrefix_) || child->text.size() == actionPrefix_.size())
                    return sender("the Action " + child->text + " is not an action of this service");
                action = child->text.substr(actionPrefix_.size());
            } else if (name->local == "To") {
                if (httpPath(child->text) != servicePath_)
                    return sender("the message is addressed to " + child->text);
            } else if (name->local == "ReplyTo") {
                if (child->children.size() != 1 || child->children[0]->text != kAnonymous)
                    return sender("replies go back on the same connection only");
                Scope addressScope = childScope;
                const auto address = resolve(*child->children[0], addressScope);
                if (!address || *address != Name{std::string(kAddressing), "Address"})
                    return sender("ReplyTo holds no Address");
            }
        }
        if (!sawAction)
            return sender("the header has no Action");
        return std::nullopt;
    }

    std::optional<SoapRequestReader::Refusal> readBody(const Element& body, const Scope& scope,
                                                       ServiceCall& call) {
        if (body.children.size() != 1 || !isBlank(body.text))
            return sender("the body must hold exactly one element");
        const Element& operation = *body.children[0];
        Scope operationScope = scope;
        const auto name = resolve(operation, operationScope);
        if (!name || name->uri != serviceUri_)
            return sender("the body element is not in the service namespace " + serviceUri_);
        if (name->local != call.action)
            return sender("the body element " + name->local + " does not match the Action " + call.action);
        if (hasPlainAttributes(operation) || !isBlank(operation.text))
            return sender("the action element holds attributes or text");
        for (const auto& child : operation.children) {
            Scope parameterScope = operationScope;
            const auto key = resolve(*child, parameterScope);
            if (!key || key->uri != serviceUri_)
                return sender("the parameter " + child->name + " is not in the service namespace");
            if (!child->children.empty() || hasPlainAttributes(*child))
                return sender("the parameter " + child->name + " is not a plain text element");
            call.parameters.emplace_back(key->local, child->text);
        }
        return std::nullopt;
    }

    std::string serviceUri_;
    std::string actionPrefix_;
    std::string servicePath_;
};

} // namespace

std::variant<ServiceCall, SoapRequestReader::Refusal>
SoapRequestReader::read(std::string_view document, const std::string& serviceNamespace,
                        const std::string& servicePath) {
    TreeBuilder builder;
    net::XmlParser parser(builder);
    if (!parser.parse(document) || !builder.root)
        return Refusal{"s:Sender", "the envelope is not well-formed XML: " + parser.errorText()};
    return Reader(serviceNamespace, servicePath).read(*builder.root);
}

} // namespace simulator
