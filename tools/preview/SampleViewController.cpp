/*
 * Keeps the title and builder; when the view loads it is painted white, then a set builder fills
 * it.
 */
#include "tools/preview/SampleViewController.h"

namespace preview {

SampleViewController::SampleViewController(std::string title, Builder builder)
    : builder_(std::move(builder)) {
    setTitle(std::move(title));
}

void SampleViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    if (builder_) {
        builder_(*this, *view());
    }
}

} // namespace preview
