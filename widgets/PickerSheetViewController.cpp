/*
 * Presents a picker sheet by attaching this controller as a child of the top-most presented
 * screen. Its full-screen backdrop view is laid over that screen's view. The sheet starts just
 * below the backdrop's bottom edge and animates up while the backdrop darkens. Dismissal reverses
 * both, then detaches the sheet, the backdrop and the controller, in that order. Both slides share
 * one duration and one set of options.
 */
#include "widgets/PickerSheetViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "widgets/PickerSheetView.h"

namespace {
// Beginning from the current state lets a dismissal that interrupts the show start from wherever
// the sheet is.
constexpr unsigned kSlideOptions =
    ui::AnimationBeginFromCurrentState | ui::animationCurveOption(PickerSheetViewController::kKeyboardCurve);
} // namespace

void PickerSheetViewController::loadView() {
    auto backdrop = std::make_shared<ui::View>(ui::Screen::shared().bounds());
    backdrop->setBackgroundColor(ui::Color::clear());
    setView(backdrop);
}

void PickerSheetViewController::showPickerViewCompletion(const std::shared_ptr<PickerSheetView>& sheet,
                                                         std::function<void()> completion) {
    // The sheet is stored even when presentation bails out below.
    pickerView_ = sheet;
    auto window = ui::Application::shared().keyWindow();
    std::shared_ptr<ui::ViewController> top = window ? window->rootViewController() : nullptr;
    if (!top || !sheet) {
        return;
    }
    // Walks the presented chain so the sheet covers whatever is frontmost, not merely the root.
    while (auto presented = top->presentedViewController()) {
        top = presented;
    }
    const ui::View::Ptr& backdrop = view();
    ui::Rect frame = sheet->frame();
    // Setting y to the backdrop height puts the sheet just off the bottom edge, ready to slide up.
    frame.origin.y = backdrop->bounds().height();
    sheet->setFrame(frame);
    backdrop->addSubview(sheet);

    const ui::Rect area = top->view()->bounds();
    backdrop->setFrame({0, 0, area.width(), area.height()});
    backdrop->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Child containment order: add the child, add its view, then announce the move.
    top->addChildViewController(shared_from_this());
    top->view()->addSubview(backdrop);
    didMoveToParentViewController(top.get());

    ui::View::animate(
        kSlideDuration, 0, kSlideOptions,
        [&] {
            backdrop->setBackgroundColor(ui::Color::black(0.5));
            ui::Rect raised = sheet->frame();
            // Raising the sheet aligns its bottom with the backdrop's bottom, while the backdrop
            // fades to half-opaque black.
            raised.origin.y = backdrop->bounds().height() - raised.height();
            sheet->setFrame(raised);
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

void PickerSheetViewController::dismissWithCompletion(std::function<void()> completion) {
    const ui::View::Ptr& backdrop = view();
    // The completion holds this strong pointer, which keeps the controller alive until the
    // teardown has finished.
    auto self = std::static_pointer_cast<PickerSheetViewController>(shared_from_this());
    ui::View::animate(
        kSlideDuration, 0, kSlideOptions,
        [&] {
            backdrop->setBackgroundColor(ui::Color::clear());
            if (pickerView_) {
                ui::Rect lowered = pickerView_->frame();
                lowered.origin.y = backdrop->bounds().height();
                pickerView_->setFrame(lowered);
            }
        },
        [self, completion = std::move(completion)](bool) {
            if (self->pickerView_) {
                self->pickerView_->removeFromSuperview();
            }
            // Announcing the departure before removing the view and the parent link mirrors the
            // order used when presenting.
            self->willMoveToParentViewController(nullptr);
            self->view()->removeFromSuperview();
            self->removeFromParentViewController();
            if (completion) {
                completion();
            }
        });
}
