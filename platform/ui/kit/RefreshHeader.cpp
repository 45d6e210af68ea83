/*
 * Implements the pull-to-refresh header as a state machine driven by its scroll view's observer
 * calls. scrollViewDidScroll measures how far the content is pulled past its resting top. Only
 * during a drag does it move between Idle, Pulling and ReadyToRelease. Ending the drag either
 * starts refreshing or drops back to Idle. show is where the state, the text and the spinner
 * change together, and draw paints the arrow in the two pulled states. beginRefreshing adds
 * kHeight to the scroll view's top inset and endRefreshing takes it away, which holds the header
 * in view while refreshing.
 */
#include "platform/ui/kit/RefreshHeader.h"

#include "platform/gfx/GraphicsContext.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainThread.h"

namespace ui::kit {
namespace {

constexpr double kCircleSide = 20;
constexpr double kArrowX = 60;
// A lasting empty string, so shownText can return a reference while idle.
const std::string kNoText;

} // namespace

RefreshHeader::RefreshHeader(Texts texts, std::function<void()> action)
    : texts_(std::move(texts)), action_(std::move(action)), label_(std::make_shared<Label>()),
      circle_(std::make_shared<View>()) {
    setAutoresizingMask(FlexibleWidth);
    label_->setFont(Font::systemFont(14));
    label_->setTextColor(Color::darkGray());
    label_->setTextAlignment(TextAlignment::Center);
    circle_->layer().setCornerRadius(kCircleSide / 2);
    circle_->layer().setBorderWidth(2);
    circle_->layer().setBorderColor(Color::gray());
    circle_->setHidden(true);
    addSubview(label_);
    addSubview(circle_);
}

std::shared_ptr<RefreshHeader> RefreshHeader::addToScrollView(const std::shared_ptr<ScrollView>& scrollView,
                                                              Texts texts, std::function<void()> action) {
    assertMainThread();
    auto header = std::make_shared<RefreshHeader>(std::move(texts), std::move(action));
    // A negative y puts the header above the content's origin, so it is seen only when the content
    // is pulled down.
    header->setFrame({0, -kHeight, scrollView->bounds().width(), kHeight});
    scrollView->addSubview(header);
    // Bouncing even short content lets it be pulled when it does not fill the view.
    scrollView->setAlwaysBounceVertical(true);
    scrollView->addScrollObserver(std::static_pointer_cast<ScrollViewDelegate>(header));
    return header;
}

std::shared_ptr<RefreshHeader> RefreshHeader::headerOf(const ScrollView& scrollView) {
    for (const auto& subview : scrollView.subviews()) {
        // Returns the first header found, since one is added per scroll view.
        if (auto header = std::dynamic_pointer_cast<RefreshHeader>(subview))
            return header;
    }
    return nullptr;
}

ScrollView* RefreshHeader::scrollView() const {
    // Null when the header is not inside a scroll view; both callers check.
    return dynamic_cast<ScrollView*>(superviewPointer());
}

const std::string& RefreshHeader::shownText() const {
    switch (state_) {
    case State::Pulling:
        return texts_.pulling;
    case State::ReadyToRelease:
        return texts_.release;
    case State::Refreshing:
        return texts_.refreshing;
    case State::Idle:
        break;
    }
    return kNoText;
}

void RefreshHeader::show(State state) {
    state_ = state;
    label_->setText(shownText());
    // The circle turns only while refreshing; its animations are removed in every other state.
    circle_->setHidden(state != State::Refreshing);
    if (state == State::Refreshing) {
        circle_->layer().addAnimation(BasicAnimation::endlessTurn(), "rotation");
    } else {
        circle_->layer().removeAllAnimations();
    }
    setNeedsLayout();
}

void RefreshHeader::scrollViewDidScroll(ScrollView& scroll) {
    // While refreshing, scrolling changes nothing; only endRefreshing leaves that state.
    if (state_ == State::Refreshing)
        return;
    // With a minimum offset y of 0, an offset of −75 gives pulled 75, which is at least 60, so
    // ReadyToRelease. An offset of −30 gives Pulling.
    const double pulled = scroll.minimumContentOffset().y - scroll.contentOffset().y;
    if (!scroll.isDragging()) {
        // Once the finger is off, the header returns to Idle only when the content is back at or
        // below its top.
        if (pulled <= 0 && state_ != State::Idle)
            show(State::Idle);
        return;
    }
    const State wanted = pulled >= kHeight ? State::ReadyToRelease
                         : pulled > 0      ? State::Pulling
                                           : State::Idle;
    if (wanted != state_)
        show(wanted);
}

void RefreshHeader::scrollViewDidEndDragging(ScrollView&, bool) {
    // Letting go past the threshold refreshes, and letting go short of it resets.
    if (state_ == State::ReadyToRelease)
        beginRefreshing();
    else if (state_ == State::Pulling)
        show(State::Idle);
}

void RefreshHeader::beginRefreshing() {
    if (state_ == State::Refreshing)
        return;
    // The action may remove the header from its scroll view; this keeps the header alive until the
    // method returns. It needs the header owned by a shared_ptr, as addToScrollView makes it.
    const auto keep = shared_from_this();
    show(State::Refreshing);
    if (ScrollView* scroll = scrollView()) {
        EdgeInsets insets = scroll->contentInset();
        // The extra top inset lets the content rest below the header while refreshing.
        insets.top += kHeight;
        scroll->setContentInset(insets);
        // When not dragging, as when called from code, the offset snaps to the new top so the
        // header shows. During a drag the finger keeps control.
        if (!scroll->isDragging())
            scroll->setContentOffset({scroll->contentOffset().x, scroll->minimumContentOffset().y});
    }
    if (action_)
        action_();
}

void RefreshHeader::endRefreshing() {
    if (state_ != State::Refreshing)
        return;
    show(State::Idle);
    if (ScrollView* scroll = scrollView()) {
        EdgeInsets insets = scroll->contentInset();
        // Takes back exactly what beginRefreshing added; the state guards keep the two paired.
        insets.top -= kHeight;
        scroll->setContentInset(insets);
        // Moves the content only if it sits above its new top, so a user's scroll further down
        // stays put.
        if (scroll->contentOffset().y < scroll->minimumContentOffset().y)
            scroll->setContentOffset({scroll->contentOffset().x, scroll->minimumContentOffset().y});
    }
}

void RefreshHeader::layoutSubviews() {
    const Rect area = bounds();
    // The label sits between the arrow's column at x 80 and a matching margin on the right: width
    // w − 160.
    label_->setFrame({kArrowX + 20, (area.height() - 20) / 2, area.width() - 2 * (kArrowX + 20), 20});
    circle_->setFrame(
        {kArrowX - kCircleSide / 2, (area.height() - kCircleSide) / 2, kCircleSide, kCircleSide});
}

// The arrow while pulled: down until the header is fully out, then up.
void RefreshHeader::draw(gfx::GraphicsContext& context) const {
    if (state_ != State::Pulling && state_ != State::ReadyToRelease)
        return;
    const double middle = bounds().height() / 2;
    // Pulling points the arrow down and ready points it up. With a header 60 high the middle is
    // 30, so pulling gives tail 20, tip 40 and barbs at 34.
    const double tip = state_ == State::Pulling ? middle + 10 : middle - 10;
    const double tail = state_ == State::Pulling ? middle - 10 : middle + 10;
    const double barb = state_ == State::Pulling ? tip - 6 : tip + 6;
    context.setStrokeColor(Color::gray());
    context.setLineWidth(2);
    context.moveTo({kArrowX, tail});
    context.lineTo({kArrowX, tip});
    context.moveTo({kArrowX - 6, barb});
    context.lineTo({kArrowX, tip});
    context.lineTo({kArrowX + 6, barb});
    context.strokePath();
}

} // namespace ui::kit
