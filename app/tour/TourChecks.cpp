#include "app/tour/TourChecks.h"

#include "platform/ui/Window.h"
#include "platform/ui/render/PictureCheck.h"
#include "widgets/testing/DesignExemptions.h"

std::vector<std::string> screenFindings(ui::Window& window) {
    std::vector<std::string> findings;
    for (const ui::render::Finding& finding : ui::render::checkPicture(window, designExemptions()))
        findings.push_back(ui::render::describe(finding));
    return findings;
}
