#pragma once

#include <optional>
#include <string>
#include <string_view>

// Takes the result text out of a reply document: the character data of the first element whose name,
// as written (prefix included), equals the result element name. The text starts empty when that
// element starts and is complete when it ends; a document that breaks off before gives no result.
class ResultElementReader {
public:
    struct Outcome {
        std::optional<std::string> soapResults; // present from the start of the result element on
        bool complete = false;                  // the result element ended
    };

    static Outcome read(std::string_view document, const std::string& resultElement);
};
