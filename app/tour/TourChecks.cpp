#include "app/tour/TourChecks.h"

#include "platform/ui/Window.h"
#include "platform/ui/render/TextFit.h"

#include <sstream>

std::vector<std::string> screenFindings(ui::Window& window) {
    std::vector<std::string> findings;
    for (const ui::render::CutText& cut : ui::render::cutTexts(window)) {
        std::ostringstream sentence;
        sentence << "\"" << cut.text << "\" is cut: it needs " << cut.needed.width << " x "
                 << cut.needed.height << " points and has " << cut.room.width << " x " << cut.room.height;
        findings.push_back(sentence.str());
    }
    return findings;
}
