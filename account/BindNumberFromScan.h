#pragma once

#include <string>

// The bind number in a scanned QR text: with a "?", the part between the first "?" and the next one
// (or the end); else, with a "/", the part after the last "/"; else the whole text.
std::string bindNumberFromScan(const std::string& text);
