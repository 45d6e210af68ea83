#pragma once

#include <cstddef>
#include <string_view>

namespace net {

// The markup of a document read as XML reads it, for a parser that passes some of what XML refuses
// (pugixml). XML refuses text before the root element, the declaration ("<?xml") anywhere but at
// the very start (after a byte-order mark), any other processing instruction whose target is "xml"
// in any case, and "--" inside a comment or a comment that ends in "-".

// Whether XML takes what stands before the document's root element: an optional byte-order mark,
// an optional XML declaration at the very start, then only white space, comments and processing
// instructions up to the start tag of the root, or up to the end of the text. A comment or an
// instruction that never ends is refused too: no root element can follow it.
bool isXmlProlog(std::string_view document);

// Whether XML takes the text of a comment, as written between "<!--" and "-->".
bool isXmlComment(std::string_view text);

// Past the comment that starts at `at` (its "<!--"), or npos when it does not end in the text or XML
// refuses it.
std::size_t pastXmlComment(std::string_view text, std::size_t at);

// Past the processing instruction that starts at `at` (its "<?"), or npos when it does not end in
// the text or its target is not one XML allows there (an empty one, or "xml" in any case).
std::size_t pastXmlProcessingInstruction(std::string_view text, std::size_t at);

} // namespace net
