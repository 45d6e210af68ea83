/*
 * Checks an incoming SOAP 1.2 request and turns it into a ServiceCall (the action name and its
 * parameters in document order) or a Refusal carrying a fault code and a reason. read runs an
 * XmlParser whose events go to Reader. Reader keeps one Role per open element and a Scope of
 * namespace declarations, and enters and leaves both in step with each element. The header must
 * come before the body and hold an Action under "<service URI>IClient/". The body's single element
 * must carry that action's name, and each of its children becomes a parameter.
 */
#include "simulator/SoapRequestReader.h"

#include "platform/net/XmlParser.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace simulator {
namespace {

constexpr std::string_view kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kAddressing = "http://www.w3.org/2005/08/addressing";
constexpr std::string_view kAnonymous = "http://www.w3.org/2005/08/addressing/anonymous";

struct Name {
    std::string_view uri;
    std::string_view local;
    bool operator==(const Name&) const = default;
};

// Empty text also counts as blank, so whitespace between elements is never refused.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A text as a reason quotes it: its start, so that a long one gives a short reason.
std::string excerpt(std::string_view text) {
    // A 150-character name gives its first 100 characters followed by "...".
    constexpr std::size_t kQuoted = 100;
    return text.size() <= kQuoted ? std::string(text) : std::string(text.substr(0, kQuoted)) + "...";
}

// "xmlns" declares the default namespace and "xmlns:p" declares prefix p; neither counts as an
// ordinary attribute.
bool isDeclaration(const std::string& attribute) {
    return attribute == "xmlns" || attribute.starts_with("xmlns:");
}

// An element whose only attributes are namespace declarations still counts as plain.
bool hasPlainAttributes(const std::vector<net::XmlAttribute>& attributes) {
    for (const net::XmlAttribute& item : attributes) {
        if (!isDeclaration(item.name))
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

// The namespace declarations in force, as a stack per prefix: declaring, looking up and leaving an
// element cost the same however many declarations are open.
class Scope {
public:
    void enter(const std::vector<net::XmlAttribute>& attributes) {
        // The mark lets leave pop exactly this element's declarations, however many it made.
        marks_.push_back(declared_.size());
        for (const net::XmlAttribute& attribute : attributes) {
            if (!isDeclaration(attribute.name))
                continue;
            // "xmlns" (five characters) gives the empty prefix, and "xmlns:b" gives "b".
            std::string prefix = attribute.name.size() > 5 ? attribute.name.substr(6) : std::string();
            bindings_[prefix].push_back(attribute.value);
            declared_.push_back(std::move(prefix));
        }
    }
    void leave() {
        // Each pop uncovers the outer declaration of the same prefix, if any. Every enter must be
        // matched by one leave, or outer elements would see inner bindings.
        for (const std::size_t mark = marks_.back(); declared_.size() > mark; declared_.pop_back())
            bindings_[declared_.back()].pop_back();
        marks_.pop_back();
    }
    // The URI of a prefix ("" for the default namespace); nothing when it is not declared.
    const std::string* find(const std::string& prefix) const {
        const auto found = bindings_.find(prefix);
        // A prefix whose declarations have all been left has an empty stack and counts as
        // undeclared.
        return found == bindings_.end() || found->second.empty() ? nullptr : &found->second.back();
    }
    // An element's or attribute's name resolved; nothing when its prefix is not declared. An
    // unprefixed element without a default namespace is in none.
    std::optional<Name> resolve(std::string_view name) const {
        const std::size_t colon = name.find(':');
        const std::string prefix(colon == std::string_view::npos ? std::string_view() : name.substr(0, colon));
        const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
        if (const std::string* uri = find(prefix))
            return Name{*uri, local};
        // An undeclared prefix yields nothing. An unprefixed name with no default namespace gets
        // the empty URI, which matches no namespace the reader checks.
        return prefix.empty() ? std::optional<Name>(Name{"", local}) : std::nullopt;
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> bindings_;
    std::vector<std::string> declared_; // every declaration of the open elements, in order
    std::vector<std::size_t> marks_;    // declared_'s size when each open element began
};

// Reads the envelope as its events arrive, keeping only the action, the parameters and the few texts
// it checks, so that reading costs about the document's size however it is shaped. The first reason
// to refuse is kept and the rest of the document is only checked for being well-formed.
class Reader final : public net::XmlParserDelegate {
public:
    Reader(const std::string& serviceNamespace, const std::string& servicePath)
        : serviceUri_("http://" + serviceNamespace + "/"), actionPrefix_(serviceUri_ + "IClient/"),
          servicePath_(servicePath) {}

    void didStartElement(const std::string& name, const std::vector<net::XmlAttribute>& attributes) override {
        // After the first refusal, events no longer touch the scope or the roles; only the refusal
        // is reported.
        if (refusal_)
            return;
        scope_.enter(attributes);
        const Role parent = roles_.empty() ? Role::Document : roles_.back();
        const Role role = childRole(parent, name, attributes);
        // Text may arrive in several pieces, so it is gathered from the start of each element that
        // holds text.
        if (role == Role::Action || role == Role::To || role == Role::ReplyAddress || role == Role::Parameter)
            text_.clear();
        roles_.push_back(role);
    }

    void foundCharacters(std::string_view text) override {
        if (refusal_ || roles_.empty())
            return;
        switch (roles_.back()) {
        case Role::Envelope:
        case Role::Body:
        case Role::Operation:
            // Structural elements may hold only whitespace; the reason given depends on which one
            // holds the text.
            if (!isBlank(text))
                refuse(roles_.back() == Role::Envelope ? "text directly inside the envelope"
                       : roles_.back() == Role::Body   ? "the body must hold exactly one element"
                                                       : "the action element holds attributes or text");
            break;
        case Role::Action:
        case Role::To:
        case Role::ReplyAddress:
        case Role::Parameter:
            text_.append(text);
            break;
        // Text inside the header, ReplyTo and ignored blocks is dropped.
        default:
            break;
        }
    }

    void didEndElement(const std::string&) override {
        if (refusal_)
            return;
        // finish needs the closing element's role, so it runs before the role is popped; the
        // element's declarations are left last.
        finish(roles_.back());
        roles_.pop_back();
        scope_.leave();
    }

    // The refusal wins over any partial call; call_ is moved out, so this is meant to be asked
    // once.
    std::variant<ServiceCall, SoapRequestReader::Refusal> result() {
        if (refusal_)
            return *refusal_;
        return std::move(call_);
    }

private:
    enum class Role {
        Document,
        Envelope,
        Header,
        Body,
        Action,
        To,
        ReplyTo,
        ReplyAddress,
        OtherReplyToPart,
        Operation,
        Parameter,
        Ignored, // a header block we need not understand, or what lies inside one
    };

    // Only the first reason is kept; later problems keep the code and text of the first.
    void refuse(std::string reason, std::string code = "s:Sender") {
        if (!refusal_)
            refusal_ = SoapRequestReader::Refusal{std::move(code), std::move(reason)};
    }

    Role childRole(Role parent, const std::string& name, const std::vector<net::XmlAttribute>& attributes) {
        const auto resolved = scope_.resolve(name);
        switch (parent) {
        case Role::Document:
            // The role is Envelope even when refused, since later events are ignored after a
            // refusal anyway.
            if (!resolved || resolved->local != "Envelope")
                refuse("the document is not a SOAP envelope");
            else if (resolved->uri == kSoap11)
                refuse("SOAP 1.1 is not accepted", "s:VersionMismatch");
            else if (resolved->uri != kSoap12)
                refuse("the envelope is not in the SOAP 1.2 namespace");
            return Role::Envelope;
        case Role::Envelope:
            // Only one Header is accepted, and only before the Body. A second Header, or one after
            // the Body, falls through to "unexpected element".
            if (resolved && *resolved == Name{kSoap12, "Header"} && !sawHeader_ && !sawBody_) {
                sawHeader_ = true;
                return Role::Header;
            }
            if (resolved && *resolved == Name{kSoap12, "Body"} && !sawBody_) {
                // The Body is still accepted after a missing header, so the refusal names the
                // missing header rather than an unexpected element.
                if (!sawHeader_)
                    refuse("the envelope has no header");
                sawBody_ = true;
                return Role::Body;
            }
            refuse("unexpected element " + excerpt(name) + " in the envelope");
            return Role::Ignored;
        case Role::Header:
            return headerBlockRole(name, resolved, attributes);
        case Role::ReplyTo:
            // Only the first child of ReplyTo can be its Address; the count lets finish require
            // exactly one child.
            if (++replyToParts_ == 1 && resolved && *resolved == Name{kAddressing, "Address"})
                return Role::ReplyAddress;
            return Role::OtherReplyToPart;
        case Role::Body:
            // A second body child is refused here; an empty body is caught when the Body closes.
            if (++bodyElements_ > 1) {
                refuse("the body must hold exactly one element");
                return Role::Ignored;
            }
            if (!resolved || resolved->uri != serviceUri_)
                refuse("the body element is not in the service namespace " + serviceUri_);
            else if (resolved->local != call_.action)
                refuse("the body element " + excerpt(resolved->local) + " does not match the Action " +
                       call_.action);
            else if (hasPlainAttributes(attributes))
                refuse("the action element holds attributes or text");
            return Role::Operation;
        case Role::Operation:
            if (!resolved || resolved->uri != serviceUri_)
                refuse("the parameter " + excerpt(name) + " is not in the service namespace");
            else if (hasPlainAttributes(attributes))
                refuse("the parameter " + excerpt(name) + " is not a plain text element");
            else
                parameterKey_ = resolved->local;
            return Role::Parameter;
        case Role::Parameter:
            // Any element nested inside a parameter is refused.
            refuse("the parameter " + excerpt(parameterKey_) + " is not a plain text element");
            return Role::Ignored;
        default:
            return Role::Ignored;
        }
    }

    Role headerBlockRole(const std::string& name, const std::optional<Name>& resolved,
                         const std::vector<net::XmlAttribute>& attributes) {
        if (!resolved) {
            refuse("undeclared prefix in " + excerpt(name));
            return Role::Ignored;
        }
        // Header blocks outside WS-Addressing are skipped unless a prefixed attribute resolving to
        // SOAP 1.2 mustUnderstand says "1" or "true". Unprefixed attributes are in no namespace
        // and cannot carry it.
        if (resolved->uri != kAddressing) {
            for (const net::XmlAttribute& attribute : attributes) {
                if (attribute.name.find(':') == std::string::npos || isDeclaration(attribute.name))
                    continue;
                const auto attributeName = scope_.resolve(attribute.name);
                if (attributeName && *attributeName == Name{kSoap12, "mustUnderstand"} &&
                    (attribute.value == "1" || attribute.value == "true"))
                    refuse("header " + excerpt(name) + " is not understood", "s:MustUnderstand");
            }
            return Role::Ignored;
        }
        if (resolved->local == "Action") {
            // A duplicate Action is refused, but it keeps its role, so later events are simply
            // ignored.
            if (sawAction_)
                refuse("two Action headers");
            sawAction_ = true;
            return Role::Action;
        }
        if (resolved->local == "To")
            return Role::To;
        if (resolved->local == "ReplyTo") {
            // Each ReplyTo is judged on its own children.
            replyToParts_ = 0;
            replyAddress_.reset();
            return Role::ReplyTo;
        }
        return Role::Ignored;
    }

    void finish(Role role) {
        switch (role) {
        case Role::Action:
            if (!text_.starts_with(actionPrefix_) || text_.size() == actionPrefix_.size())
                refuse("the Action " + excerpt(text_) + " is not an action of this service");
            else
                call_.action = text_.substr(actionPrefix_.size());
            break;
        case Role::To:
            // Only the path is compared, so any host matches. A URL that is not http or https has
            // no path and never equals servicePath_.
            if (httpPath(text_) != servicePath_)
                refuse("the message is addressed to " + excerpt(text_));
            break;
        case Role::ReplyAddress:
            replyAddress_ = text_;
            break;
        case Role::ReplyTo:
            // ReplyTo must hold exactly one child, an Address naming the anonymous address. A
            // single child that is not an Address leaves replyAddress_ empty and gets the second
            // reason. A request without ReplyTo passes.
            if (replyToParts_ != 1 || (replyAddress_ && *replyAddress_ != kAnonymous))
                refuse("replies go back on the same connection only");
            else if (!replyAddress_)
                refuse("ReplyTo holds no Address");
            break;
        case Role::Header:
            if (!sawAction_)
                refuse("the header has no Action");
            break;
        case Role::Body:
            if (bodyElements_ != 1)
                refuse("the body must hold exactly one element");
            break;
        case Role::Parameter:
            // Repeated parameter names are each kept, in document order. The key is cleared
            // because a moved-from string's value is unspecified, and text_ is cleared when the
            // next text-holding element starts.
            call_.parameters.emplace_back(std::move(parameterKey_), std::move(text_));
            parameterKey_.clear();
            break;
        case Role::Envelope:
            // Checked at the envelope's end, so an envelope with neither part is refused for its
            // header first.
            if (!sawHeader_)
                refuse("the envelope has no header");
            else if (!sawBody_)
                refuse("the envelope has no body");
            break;
        default:
            break;
        }
    }

    std::string serviceUri_;
    std::string actionPrefix_;
    std::string servicePath_;

    Scope scope_;
    std::vector<Role> roles_; // one per open element
    std::string text_;        // the text of the open element that holds one
    std::string parameterKey_;
    std::optional<std::string> replyAddress_;
    // The number of children of the ReplyTo being read; reset at each ReplyTo.
    std::size_t replyToParts_ = 0;
    std::size_t bodyElements_ = 0;
    bool sawHeader_ = false;
    bool sawBody_ = false;
    bool sawAction_ = false;
    ServiceCall call_;
    std::optional<SoapRequestReader::Refusal> refusal_;
};

} // namespace

// A well-formedness error replaces any refusal the reader found, and carries the parser's own
// error text.
std::variant<ServiceCall, SoapRequestReader::Refusal>
SoapRequestReader::read(std::string_view document, const std::string& serviceNamespace,
                        const std::string& servicePath) {
    Reader reader(serviceNamespace, servicePath);
    net::XmlParser parser(reader);
    if (!parser.parse(document))
        return Refusal{"s:Sender", "the envelope is not well-formed XML: " + parser.errorText()};
    return reader.result();
}

} // namespace simulator
