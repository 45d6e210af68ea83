#pragma once

#include "app/tour/FixedChinese.h"

#include <string>
#include <vector>

// A text shown in another script than the screen's language: Chinese on an English screen, a
// character only simplified Chinese writes on a traditional one or one only traditional Chinese
// writes on a simplified one, an English sentence on a Chinese one. What the shown screen's design
// fixes in Chinese (exactly as it fixes it), the simulated service's names and addresses and what the
// person typed are shown as they are, and are left out. One sentence for each text found.
std::vector<std::string> wrongScriptFindings(const std::vector<std::string>& texts,
                                             const std::string& language,
                                             const std::vector<std::string>& typed,
                                             const FixedChinese& fixed);
