#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace ui::kit {

// The pull-to-refresh header of a scroll view (a table): it sits just above the content. Pulled
// down, it shows its pulling text and an arrow; pulled past its own height, the release text and
// the arrow turned up; let go there, it refreshes: the refreshing text and a turning circle, the
// content held below it, and its action runs once. endRefreshing lets the content go back up.
// A header is added once per scroll view, which it observes; it is held by the scroll view as
// its subview. Main thread only.
class RefreshHeader : public View, public ScrollViewDelegate {
public:
    enum class State { Idle, Pulling, ReadyToRelease, Refreshing };
    static constexpr double kHeight = 60;

    struct Texts {
        std::string pulling;
        std::string refreshing;
        std::string release;
    };

    static std::shared_ptr<RefreshHeader> addToScrollView(const std::shared_ptr<ScrollView>& scrollView,
                                                          Texts texts, std::function<void()> action);
    // The header a scroll view carries, or none.
    static std::shared_ptr<RefreshHeader> headerOf(const ScrollView& scrollView);

    RefreshHeader(Texts texts, std::function<void()> action);

    State state() const { return state_; }
    bool isRefreshing() const { return state_ == State::Refreshing; }
    // The text shown now (empty while idle).
    const std::string& shownText() const;
    const Texts& texts() const { return texts_; }

    // Refreshes as if pulled and released (the action runs); nothing while already refreshing.
    void beginRefreshing();
    // Ends the refreshing state: the content goes back to its top edge.
    void endRefreshing();

    void scrollViewDidScroll(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) override;
    void layoutSubviews() override;
    void draw(gfx::GraphicsContext& context) const override;

private:
    void show(State state);
    ScrollView* scrollView() const;

    Texts texts_;
    std::function<void()> action_;
    State state_ = State::Idle;
    std::shared_ptr<Label> label_;
    std::shared_ptr<View> circle_;
};

} // namespace ui::kit
