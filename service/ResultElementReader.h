#pragma once

#include <optional>
#include <string>
#include <string_view>

// Takes the result text out of a reply document: the character data of the first element whose name,
// as written (prefix included), equals the result element name. The text starts empty when that
// element starts and is complete when it ends (its end tag read); a document that breaks off or
// turns malformed before gives no result, after it the result stands (net::XmlReader).
class ResultElementReader {
public:
    struct Outcome {
        std::optional<std::string> soapResults; // present from the start of the result element on
        bool complete = false;                  // the result element ended
    };

    // Reads a copy of the document.
    static Outcome read(std::string_view document, const std::string& resultElement);
    // Reads the document where it lies, which uses up its bytes (net::XmlReader::readInPlace).
    static Outcome readInPlace(std::string& document, const std::string& resultElement);
};
