#pragma once

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class NavigationController;

enum RectEdge : unsigned {
    RectEdgeNone = 0,
    RectEdgeTop = 1,
    RectEdgeLeft = 2,
    RectEdgeBottom = 4,
    RectEdgeRight = 8,
    RectEdgeAll = 15
};

enum class ModalPresentationStyle {
    FullScreen,     // the presenting screen's view leaves the window while covered (it disappears)
    OverFullScreen, // the presenting screen stays beneath (it does not disappear)
};

// A screen: it owns a view, loaded on first access (loadView, then viewDidLoad), and hears
// will/did appear and disappear as it comes on and leaves the screen. Controllers nest as children
// (containment) and present others modally.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    using Ptr = std::shared_ptr<ViewController>;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The root view, loaded on first access.
    const View::Ptr& view();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void setView(View::Ptr view);
    // Builds the root view; by default a plain view as large as the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}

    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    // The nearest navigation controller among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;

    // Containment.
    Ptr parentViewController() const { return parent_.lock(); }
    const std::vector<Ptr>& childViewControllers() const { return children_; }
    // Calls willMoveToParentViewController(this) on the child; the caller adds its view and then calls
    // the child's didMoveToParentViewController.
    void addChildViewController(const Ptr& child);
    // The child must have been told willMoveToParentViewController(nullptr) by the caller.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController*) {}
    virtual void didMoveToParentViewController(ViewController*) {}

    // Modal presentation over this controller's screen (the root of its containment tree presents).
    void presentViewController(const Ptr& controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    Ptr presentedViewController() const;
    Ptr presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return modalStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalStyle_ = style; }

    bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { adjustsScrollInsets_ = adjusts; }
    unsigned edgesForExtendedLayout() const { return extendedEdges_; }
    void setEdgesForExtendedLayout(unsigned edges) { extendedEdges_ = edges; }

    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared; }
    // The appearance events: begin sends will-appear or will-disappear, end the matching did-event;
    // both pass on to the children that take part (childrenForAppearance).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    Responder* nextResponder() const override;

protected:
    virtual std::vector<Ptr> childrenForAppearance() const { return children_; }

private:
    ViewController* containmentRoot();
    const ViewController* containmentRoot() const;

    View::Ptr view_;
    std::string title_;
    NavigationItem navigationItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<Ptr> children_;
    Ptr presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalPresentationStyle modalStyle_ = ModalPresentationStyle::FullScreen;
    bool adjustsScrollInsets_ = true;
    unsigned extendedEdges_ = RectEdgeAll;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::size_t coveredViewIndex_ = 0;
};

} // namespace ui
