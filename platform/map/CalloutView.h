#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace map {

// The bubble a map shows above a selected annotation view: the annotation's title and, when it has
// one, its subtitle.
class CalloutView : public ui::View {
public:
    // Sized to its texts, at most maximumWidth points wide.
    static std::shared_ptr<CalloutView> make(const std::string& title, const std::string& subtitle,
                                             double maximumWidth);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // None when the annotation has no subtitle.
    const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitleLabel_; }

private:
    CalloutView();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subtitleLabel_;
};

} // namespace map
