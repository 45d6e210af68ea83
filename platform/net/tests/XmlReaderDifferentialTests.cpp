// The reader against a conforming parser (expat): every document, well formed or damaged, must be
// read the same way: whole or not, as many elements started and ended before the reading stopped,
// the same text, and the same result element.
#include "platform/net/tests/ExpatReading.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// One reply that touches most of what the reader handles: a declaration followed by CRLF,
// namespace declarations in both quote styles, a comment and a processing instruction. Its JSON
// result is written with entity and numeric references and a raw UTF-8 character, followed by a
// CDATA section, with a newline after the root. Each damage below edits one piece of it.
const std::string kReply =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:a='urn:a'><s:Header>"
    "<a:Action s:mustUnderstand=\"1\">http://tempuri.org/IClient/GetDeviceListResponse</a:Action></s:Header>"
    "<!-- the body --><s:Body><?trace id=7?><GetDeviceListResponse xmlns=\"http://tempuri.org/\">"
    "<GetDeviceListResult>{&quot;Code&quot;:1,&quot;Message&quot;:&quot;\xE4\xB8\xAD &amp; &#x41;&#66;&quot;,"
    "&quot;deviceList&quot;:[{&quot;DeviceID&quot;:&quot;2001&quot;}]}<![CDATA[ <raw> ]]>\n"
    "</GetDeviceListResult></GetDeviceListResponse></s:Body></s:Envelope>\n";

void expectReadAsExpatReadsIt(const std::string& document) {
    // No value means the reader and expat agree on the document; otherwise the value is a text
    // describing how they differ.
    const auto difference = net::testing::differenceFromExpat(document, "GetDeviceListResult");
    // gtest builds the streamed message only when the expectation fails, so *difference is read
    // only when it holds a value.
    EXPECT_FALSE(difference.has_value()) << *difference << "\nin: " << document;
}

std::string replaced(std::string text, std::string_view what, std::string_view with) {
    // Only the first occurrence is replaced; when the piece is absent, the text comes back
    // unchanged and the case reads the undamaged reply.
    const std::size_t at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

TEST(XmlReaderDifferential, ReadsTheDamageOfEachFamilyAsExpat) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    // Each pair is a piece of kReply and what replaces its first occurrence. Every piece listed
    // occurs in kReply, so each pair damages it.
    const std::vector<std::pair<std::string_view, std::string_view>> damage = {
        // The declaration's own syntax.
        {declaration, "<?xml vers=\"1.0\"?>"},
        {declaration, "<?xml version=\"1.0\" standalone=\"maybe\"?>"},
        {declaration, "<?xml version=\"1.0\" standalone=\"no\" encoding=\"utf-8\"?>"},
        {declaration, "<?xml version=\"1.0\"encoding=\"utf-8\"?>"},
        {declaration, "<?xml version=\"1 0\"?>"},
        {declaration, "<?xml encoding=\"utf-8\"?>"},
        {declaration, "<?xml version=\"1.0\" encoding=\"9\"?>"},
        {declaration, "<?xml version=\"1.0\" encoding=\"\"?>"},
        {declaration, "<?xml?>"},
        {declaration, "<?xml version='1.0\"?>"},
        {declaration, "<?xml version=\"1.0\" foo=\"x\"?>"},
        {declaration, "<?XML version=\"1.0\"?>"},
        {declaration, " <?xml version=\"1.0\"?>"},
        {declaration, "\xEF\xBB\xBF<?xml version=\"1.0\" standalone='yes' ?>"},
        {declaration, "<?xml version=\"2.0\" encoding=\"UTF-16\"?>"},
        {declaration, "<?xml version=\"1.0\" \x01?>"},
        // Processing instructions whose target is not a name, or is "xml" in any case.
        {"<?trace id=7?>", "<?p] q?>"},
        {"<?trace id=7?>", "<?9p?>"},
        {"<?trace id=7?>", "<? p?>"},
        {"<?trace id=7?>", "<?XmL x?>"},
        {"<?trace id=7?>", "<?xml version=\"1.0\"?>"},
        {"<?trace id=7?>", "<?xml-trace?>"},
        {"<?trace id=7?>", "<?trace?x?>"},
        // A control character, U+FFFE or U+FFFF in a comment, an instruction or a CDATA section.
        {"the body", "the \x01 body"},
        {"the body", "the \xEF\xBF\xBE body"},
        {"the body", "the \xEF\xBF\xBF body"},
        {"the body", "the \xC2\x85 body"},
        {"the body", "the -- body"},
        {"id=7", "id=\x02"},
        {"id=7", "id=\xEF\xBF\xBE"},
        {" <raw> ", " \x1F "},
        {" <raw> ", " \xEF\xBF\xBF "},
        // U+0085, U+FFFE, U+FFFF and other characters in names and in text.
        {"<GetDeviceListResponse", "<GetDeviceListResponse\xC2\x85"},
        {"<GetDeviceListResponse", "<\xC2\x85GetDeviceListResponse"},
        {"<s:Body>", "<s:Body\xEF\xBF\xBE>"},
        {"<s:Body>", "<s:Body\xEF\xBF\xBF>"},
        {"<s:Body>", "<s:Body\xC2\xB7>"},
        {"<s:Body>", "<s:Body\xF0\x90\x80\x80>"},
        {"<s:Body>", "<s:Body\xE4\xB8\xAD>"},
        {"<s:Body>", "<s:Body \xCC\x80x=\"1\">"},
        {"DeviceID", "Device\xEF\xBF\xBEID"},
        {"DeviceID", "Device\xEF\xBF\xBFID"},
        {"DeviceID", "Device\xC2\x85ID"},
        {"DeviceID", "Device\xED\xA0\x80ID"},
        {"DeviceID", "Device\xC0\xAFID"},
        {"DeviceID", "Device\xF4\x90\x80\x80ID"},
        {"DeviceID", "Device\xE4\xB8ID"},
        {"DeviceID", "Device\x80ID"},
        {"DeviceID", "Device\x7FID"},
        // References, attributes and text XML refuses.
        {"&amp;", "&nbsp;"},
        {"&amp;", "&#0;"},
        {"&amp;", "&#xFFFE;"},
        {"&amp;", "&#x110000;"},
        {"&amp;", "&#X41;"},
        {"&amp;", "& "},
        {"&amp;", "]]>"},
        {"&amp;", "\r\n\r"},
        {"xmlns:a='urn:a'", "xmlns:a='urn:<'"},
        {"xmlns:a='urn:a'", "xmlns:a='&#1;'"},
        {"xmlns:a='urn:a'", "xmlns:a='a'xmlns:b='b'"},
        {"xmlns:a='urn:a'", "xmlns:s='a'"},
        {"xmlns:a='urn:a'", "xmlns:a=urn"},
        {"<s:Header>", "<s:Header/ >"},
        {"</s:Header>", "</ s:Header>"},
        {"</s:Header>", "</s:Header >"},
        {"</s:Header>", "</s:Headers>"},
        {"<s:Body>", "<!DOCTYPE s><s:Body>"},
        {"<s:Body>", "<!ELEMENT><s:Body>"},
        {"<s:Envelope", "x<s:Envelope"},
        {"<s:Envelope", "<!DOCTYPE s:Envelope><s:Envelope"},
        {"</s:Envelope>\n", "</s:Envelope><x/>"},
        {"</s:Envelope>\n", "</s:Envelope>&amp;"},
        {"</s:Envelope>\n", "</s:Envelope><!-- --->"},
        {"</s:Envelope>\n", "</s:Envelope"},
        {"</GetDeviceListResult>", "</GetDeviceListResult"},
        {"</GetDeviceListResult>", "</GetDeviceListResult><<"},
    };
    // The undamaged reply first, so a disagreement there is not taken for one the damage caused.
    expectReadAsExpatReadsIt(kReply);
    // Each damaged reply is compared on its own, so one disagreement does not hide the others.
    for (const auto& [what, with] : damage)
        expectReadAsExpatReadsIt(replaced(kReply, what, with));
    // The bounds, kept alike on both sides: nesting (the result element stands four deep), and one
    // start tag's attributes.
    for (const std::size_t depth : {net::XmlReader::kMaxDepth - 4, net::XmlReader::kMaxDepth - 3}) {
        std::string nested;
        for (std::size_t i = 0; i < depth; ++i)
            nested += "<a>";
        for (std::size_t i = 0; i < depth; ++i)
            nested += "</a>";
        // The result element is the fourth open one, so a run of depth a's inside it puts the
        // innermost at 4 + depth. That is kMaxDepth exactly for the first run and one past it for
        // the second.
        expectReadAsExpatReadsIt(replaced(kReply, "<![CDATA[", nested + "<![CDATA["));
    }
    for (const std::size_t count : {net::XmlReader::kMaxAttributes, net::XmlReader::kMaxAttributes + 1}) {
        std::string attributes;
        // Distinct names a0, a1 and so on, so only the count is under test: kMaxAttributes of them
        // on s:Header, then one more.
        for (std::size_t i = 0; i < count; ++i)
            attributes += " a" + std::to_string(i) + "='v'";
        expectReadAsExpatReadsIt(replaced(kReply, "<s:Header>", "<s:Header" + attributes + ">"));
    }
}

// Random damage, as a network or a faulty service would do it: bytes changed, lost, doubled, or
// replaced by pieces of markup, and the reply cut short.
TEST(XmlReaderDifferential, RandomlyDamagedRepliesAreReadAsExpatReadsThem) {
    // Pieces of markup, references, and UTF-8 sequences both valid and invalid: a lone
    // continuation byte, a surrogate, U+FFFE and U+FFFF, a byte order mark. These are the same
    // families as the fixed damage above.
    const std::vector<std::string> pieces = {"&",
                                             "&amp;",
                                             "&#",
                                             "&#x",
                                             ";",
                                             "<",
                                             ">",
                                             "]]>",
                                             "]",
                                             "<?",
                                             "?>",
                                             "<?xml",
                                             "<!--",
                                             "--",
                                             "-->",
                                             "<![CDATA[",
                                             "<!",
                                             "\"",
                                             "'",
                                             "=",
                                             " ",
                                             "\r",
                                             "\n",
                                             "\t",
                                             "\x01",
                                             "\x7F",
                                             "\xC2\x85",
                                             "\xC2\xB7",
                                             "\xCC\x80",
                                             "\xE4\xB8\xAD",
                                             "\xEF\xBF\xBE",
                                             "\xEF\xBF\xBF",
                                             "\xEF\xBB\xBF",
                                             "\xED\xA0\x80",
                                             "\xF0\x90\x80\x80",
                                             "\x80",
                                             "\xFF",
                                             "/",
                                             ":",
                                             "xml",
                                             "version=\"1.0\"",
                                             "standalone",
                                             "encoding",
                                             "</a>",
                                             "<a>",
                                             "<a/>",
                                             "&#0;",
                                             "&#65;",
                                             "&lt;",
                                             "&quot;",
                                             "&#xD800;"};
    // A fixed seed makes every run build the same 20000 replies, so a reported reply can be
    // rebuilt.
    std::mt19937 random(20261218);
    std::size_t differences = 0;
    constexpr int kReplies = 20000;
    for (int i = 0; i < kReplies; ++i) {
        std::string document = kReply;
        const int changes = 1 + static_cast<int>(random() % 3);
        // Each reply gets one to three changes. A cut to nothing ends them early, since the next
        // position is taken modulo the size.
        for (int change = 0; change < changes && !document.empty(); ++change) {
            const std::size_t at = random() % document.size();
            // Five kinds of change: overwrite one byte, erase one to four bytes, insert a piece,
            // double up to eight bytes in place, or cut the reply at the position.
            switch (random() % 5) {
            case 0:
                // Any of the 256 byte values, including those UTF-8 never uses.
                document[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                // erase and substr clamp their lengths at the end, so a position near the end
                // stays in range.
                document.erase(at, 1 + random() % 4);
                break;
            case 2:
                document.insert(at, pieces[random() % pieces.size()]);
                break;
            case 3:
                // substr makes a copy before the insert, so the doubled bytes are those that stood
                // at the position.
                document.insert(at, document.substr(at, 1 + random() % 8));
                break;
            default:
                // A reply cut short, as a lost connection leaves it; at position 0 nothing is
                // left.
                document.resize(at);
                break;
            }
        }
        // Every disagreement is counted, but only the first ten are reported in full so the output
        // stays bounded.
        if (const auto difference = net::testing::differenceFromExpat(document, "GetDeviceListResult")) {
            if (++differences <= 10)
                ADD_FAILURE() << *difference << "\nin: " << document;
        }
    }
    // The count against kReplies shows how widespread a disagreement is.
    EXPECT_EQ(differences, 0u) << "of " << kReplies;
}

} // namespace
