/*
 * Reads the window as a person would see it: design findings as sentences, whether a view changes
 * the drawn picture, which texts are drawn, and which toasts lie on the window. The functions
 * share no state, and each reads the window at the moment it is called. strayToastFindings builds
 * on toastsShown by comparing the toasts on the window now with a list taken from toastsShown
 * earlier.
 */
#include "app/tour/TourChecks.h"

#include "platform/ui/MediaTime.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/PictureCheck.h"
#include "platform/ui/render/PictureSurvey.h"
#include "platform/ui/render/Screenshot.h"
#include "widgets/testing/DesignExemptions.h"

#include <algorithm>

std::vector<std::string> screenFindings(ui::Window& window) {
    std::vector<std::string> findings;
    // checkPicture is given the design exemptions, so exempted cases yield no finding; each
    // remaining finding becomes one sentence through describe.
    for (const ui::render::Finding& finding : ui::render::checkPicture(window, designExemptions()))
        findings.push_back(ui::render::describe(finding));
    return findings;
}

bool drawnInPicture(ui::Window& window, ui::View& view) {
    // A tenth of its frame, so that what a person would not make out (a circle a few pixels across,
    // an edge's antialiasing) does not count.
    constexpr double kShownShare = 0.1;
    ui::render::ScreenshotOptions options;
    // The same options serve both screenshots, so animations are drawn at the same media time in
    // each, and any difference comes only from hiding the view.
    options.mediaTime = ui::currentMediaTime();
    options.keepsPictures = false;
    const gfx::ImagePtr with = ui::render::Screenshot::image(window, options);
    const bool hidden = view.isHidden();
    // Hiding the view and restoring its own hidden state keeps a view that was already hidden
    // hidden; the two pictures are then the same, and the answer is false.
    view.setHidden(true);
    const gfx::ImagePtr without = ui::render::Screenshot::image(window, options);
    view.setHidden(hidden);
    // The frame is in window points, and the image is in pixels. For example, x 10.5 at scale 2
    // becomes pixel 21, truncated by the casts and clamped to the image's edges.
    const ui::Rect frame = view.convertRectToView(view.bounds(), &window);
    const double scale = with->scale();
    const int left = std::max(0, static_cast<int>(frame.x() * scale));
    const int top = std::max(0, static_cast<int>(frame.y() * scale));
    const int right = std::min(with->pixelWidth(), static_cast<int>(frame.maxX() * scale));
    const int bottom = std::min(with->pixelHeight(), static_cast<int>(frame.maxY() * scale));
    int differing = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            differing += with->pixelARGB(x, y) != without->pixelARGB(x, y);
    }
    // The area is zero when the frame lies wholly off the image or has no size, and the answer is
    // then false. A 40 by 40 pixel frame (area 1600) needs 160 differing pixels.
    const int area = std::max(0, right - left) * std::max(0, bottom - top);
    return area > 0 && differing >= kShownShare * area;
}

std::vector<std::string> shownTexts(ui::Window& window) {
    // Layout runs first, so the survey sees the frames the window will actually draw.
    window.layoutIfNeeded();
    std::vector<std::string> texts;
    for (const ui::render::SurveyItem& item :
         ui::render::PictureSurvey::of(window, ui::currentMediaTime()).items) {
        // Text items with an empty subject, or with nothing of them visible (clipped or off
        // screen), are not counted as shown.
        if (item.isText() && !item.subject.empty() && !item.visible().isEmpty())
            texts.push_back(item.subject);
    }
    return texts;
}

std::vector<std::weak_ptr<ui::View>> toastsShown(ui::Window& window) {
    std::vector<std::weak_ptr<ui::View>> toasts;
    // Only direct subviews of the window are looked at; a toast nested inside another view is not
    // found.
    for (const ui::View::Ptr& view : window.subviews()) {
        if (dynamic_cast<const ui::kit::Toast*>(view.get()))
            toasts.push_back(view);
    }
    return toasts;
}

std::vector<std::string> strayToastFindings(ui::Window& window,
                                            const std::vector<std::weak_ptr<ui::View>>& raisedBefore) {
    std::vector<std::string> findings;
    for (const std::weak_ptr<ui::View>& shown : toastsShown(window)) {
        // The toast may have been released since toastsShown listed it. lock then gives null, and
        // the toast test below drops it, even though an expired earlier entry would also compare
        // equal to null.
        const auto toast = std::dynamic_pointer_cast<ui::kit::Toast>(shown.lock());
        // The toasts are compared by identity, so a new toast with the same text as an earlier one
        // is not reported.
        const bool earlier = std::ranges::any_of(
            raisedBefore, [&](const std::weak_ptr<ui::View>& before) { return before.lock() == toast; });
        if (toast && earlier)
            findings.push_back("toast: \"" + toast->text() +
                               "\" was raised by another screen, before this one opened");
    }
    return findings;
}
