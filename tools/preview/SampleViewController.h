#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace preview {

// A screen of the preview: a white view that the builder fills, and the helper objects (data
// sources, delegates) its views need, held as long as the screen lives.
class SampleViewController : public ui::ViewController {
public:
    using Builder = std::function<void(SampleViewController&, ui::View&)>;

    SampleViewController(std::string title, Builder builder);

    void keep(std::shared_ptr<void> helper) { helpers_.push_back(std::move(helper)); }
    void viewDidLoad() override;

private:
    Builder builder_;
    std::vector<std::shared_ptr<void>> helpers_;
};

} // namespace preview
