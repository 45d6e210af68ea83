/*
 * Builds SOAP envelopes by plain string appends, gzips them with libdeflate, posts them on one
 * reused libcurl handle and reads one element of the inflated reply with pugixml. In a call, the
 * codec's compressed buffer is posted as is, the reply piles up in reply_ through collect, inflate
 * writes into the codec's own buffer, and bareResult parses that buffer in place. Both codec
 * buffers are reused from call to call, so a reference or pointer they return holds only until the
 * next compress or inflate.
 */
#include "tools/benchsupport/BareSoapClient.h"

#include <curl/curl.h>
#include <libdeflate.h>
#include <pugixml.hpp>
#include <string_view>

namespace benchsupport {
namespace {

// libcurl's write callback: appends each chunk to the string given as WRITEDATA and returns the
// full byte count, since any other value makes curl abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// Escapes the five XML special characters and copies every other byte as is, UTF-8 included; e.g.
// a<b&c becomes a&lt;b&amp;c.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::string bareEnvelope(const BareAction& action) {
    std::string out;
    // Only a starting capacity; a longer envelope grows the string.
    out.reserve(512);
    out += "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><s:Header><a:Action>http://";
    appendEscaped(out, action.serviceNamespace);
    out += "/IClient/";
    appendEscaped(out, action.action);
    out += "</a:Action><a:ReplyTo><a:Address>http://www.w3.org/2005/08/addressing/anonymous</a:Address>"
           "</a:ReplyTo><a:To s:mustUnderstand=\"1\">";
    appendEscaped(out, action.endpoint);
    out += "</a:To></s:Header><s:Body><";
    // Element names are appended as given, so the action and the parameter keys must already be
    // valid element names; only values, the namespace and the endpoint go through appendEscaped.
    out += action.action;
    out += " xmlns=\"http://";
    appendEscaped(out, action.serviceNamespace);
    out += "/\">";
    for (const auto& [key, value] : action.parameters) {
        out += '<';
        out += key;
        out += '>';
        appendEscaped(out, value);
        out += "</";
        out += key;
        out += '>';
    }
    out += "</";
    out += action.action;
    // The line feeds before and after the closing Envelope tag are part of the bytes, so they
    // count toward the compressed size.
    out += "></s:Body>\n</s:Envelope>\n";
    return out;
}

BareCodec::BareCodec(int compressionLevel)
    : compressor_(libdeflate_alloc_compressor(compressionLevel)),
      decompressor_(libdeflate_alloc_decompressor()) {}

BareCodec::~BareCodec() {
    libdeflate_free_compressor(compressor_);
    libdeflate_free_decompressor(decompressor_);
}

const std::string& BareCodec::compress(const std::string& text) {
    // Sized first to libdeflate's worst-case bound for this input, then cut to the bytes written;
    // a return of 0 leaves the string empty.
    compressed_.resize(libdeflate_gzip_compress_bound(compressor_, text.size()));
    compressed_.resize(libdeflate_gzip_compress(compressor_, text.data(), text.size(), compressed_.data(),
                                                compressed_.size()));
    return compressed_;
}

std::string* BareCodec::inflate(const std::string& body) {
    // A gzip member needs at least a 10-byte header and an 8-byte trailer, so the trailer read
    // below stays inside the body.
    if (body.size() < 18)
        return nullptr;
    // The last four bytes are the uncompressed length modulo 2^32, little-endian; e.g. 0x10 0x27
    // 0x00 0x00 gives 10000.
    const auto* trailer = reinterpret_cast<const unsigned char*>(body.data() + body.size() - 4);
    inflated_.resize(std::size_t{trailer[0]} | std::size_t{trailer[1]} << 8 | std::size_t{trailer[2]} << 16 |
                     std::size_t{trailer[3]} << 24);
    std::size_t written = 0;
    // The output must fill the buffer exactly: a longer stream fails inside libdeflate for lack of
    // space, a shorter one fails the written check.
    if (libdeflate_gzip_decompress(decompressor_, body.data(), body.size(), inflated_.data(),
                                   inflated_.size(), &written) != LIBDEFLATE_SUCCESS ||
        written != inflated_.size())
        return nullptr;
    return &inflated_;
}

std::string bareResult(std::string& document, const char* element) {
    pugi::xml_document tree;
    // Parsing in place writes decoded text into document's own buffer, so the caller's string is
    // changed and must stay alive while tree is used.
    tree.load_buffer_inplace(document.data(), document.size(), pugi::parse_default, pugi::encoding_utf8);
    // find_node searches the whole tree and compares the full tag name, prefix included, so
    // element must be given as it appears in the reply.
    const pugi::xml_node result =
        tree.find_node([element](pugi::xml_node node) { return std::string_view(node.name()) == element; });
    // When no element matches, the empty node gives an empty string; otherwise the text of its
    // first text child is copied out before tree and the borrowed buffer go away.
    return result.child_value();
}

BareSoapClient::BareSoapClient(const std::string& url, int compressionLevel, long receiveBufferBytes)
    : codec_(compressionLevel), easy_(curl_easy_init()) {
    // Options set here stay on the handle for every later call.
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &collect);
    // reply_ is a member and the class cannot be copied, so the address given to curl stays valid
    // for the handle's life.
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &reply_);
    // 0 or less leaves curl's own receive buffer size.
    if (receiveBufferBytes > 0)
        curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, receiveBufferBytes);
}

BareSoapClient::~BareSoapClient() {
    curl_easy_cleanup(easy_);
}

std::optional<std::string> BareSoapClient::call(const BareAction& action, const char* resultElement) {
    return call(bareEnvelope(action), resultElement);
}

std::optional<std::string> BareSoapClient::call(const std::string& envelope, const char* resultElement) {
    // request refers into codec_'s buffer, which stays unchanged through perform because nothing
    // compresses again before it returns.
    const std::string& request = codec_.compress(envelope);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-gzip");
    headers = curl_slist_append(headers, ("Content-Length: " + std::to_string(request.size())).c_str());
    // A header given with nothing after the colon removes the one curl would add; without Expect,
    // curl does not wait for a 100-continue reply before sending the body.
    headers = curl_slist_append(headers, "Accept:");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    // POSTFIELDS does not copy the data, and the explicit size is needed because gzip data can
    // hold zero bytes.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request.data());
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    // Cleared before each perform because collect only appends.
    reply_.clear();
    const CURLcode sent = curl_easy_perform(easy_);
    // The handle still points at this list after it is freed, but every call sets a new list
    // before its next perform.
    curl_slist_free_all(headers);
    // A transport failure and a body that does not inflate both give nullopt; the HTTP status is
    // not read, so any reply that inflates reaches bareResult.
    std::string* inflated = sent == CURLE_OK ? codec_.inflate(reply_) : nullptr;
    if (inflated == nullptr)
        return std::nullopt;
    return bareResult(*inflated, resultElement);
}

} // namespace benchsupport
