/*
 * Tests MainThreadObservers as a screen uses it. observe() registers a handler for a notification
 * name and calls it with the observing screen. The handler runs at once for a post made on the
 * main thread; posts from other threads wait until the harness runs pending main-thread work. The
 * Titled screen counts handler calls, records whether the last call ran on the main thread and
 * shows the posted string in its label.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// A screen whose label follows the posts of "rename".
class Titled : public ui::ViewController {
public:
    void viewDidLoad() override {
        label_ = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 20});
        view()->addSubview(label_);
        // The handler gets the screen as a parameter instead of capturing it, which is what lets
        // the last test expect a queued post not to keep the screen alive.
        observers_.observe<Titled>(std::static_pointer_cast<Titled>(shared_from_this()), "rename",
                                   [](Titled& self, const core::Notification& notification) {
                                       ++self.calls;
                                       self.onMainThread = core::RunLoop::isMainThread();
                                       // std::any_cast throws std::bad_any_cast unless the posted
                                       // object is a std::string, which is what every post in
                                       // these tests passes.
                                       self.label_->setText(std::any_cast<std::string>(notification.object));
                                   });
    }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

    int calls = 0;
    bool onMainThread = false;

private:
    std::shared_ptr<ui::Label> label_;
    ui::MainThreadObservers observers_;
};

void postFromAnotherThread(const std::string& name, std::any object) {
    // Capturing by reference holds up because join() returns only after the thread has finished,
    // while name and object are still in scope.
    std::thread([&] { core::NotificationCenter::shared().post(name, object); }).join();
}

class MainThreadObserversTest : public ::testing::Test {
protected:
    ui::testing::Harness harness;
};

TEST_F(MainThreadObserversTest, APostOnTheMainThreadIsHandledAtOnce) {
    auto screen = std::make_shared<Titled>();
    harness.show(screen);
    core::NotificationCenter::shared().post("rename", std::string("Lily"));
    EXPECT_EQ(screen->label()->text(), "Lily");
    EXPECT_TRUE(screen->onMainThread);
}

TEST_F(MainThreadObserversTest, PostsFromAnotherThreadReachTheScreenOnTheMainThreadInOrder) {
    auto screen = std::make_shared<Titled>();
    harness.show(screen);
    std::thread poster([] {
        for (const char* name : {"first", "second", "third"})
            core::NotificationCenter::shared().post("rename", std::string(name));
    });
    poster.join();
    // Three posts made and joined on another thread have not yet reached the screen before the
    // main thread runs its pending work.
    EXPECT_EQ(screen->calls, 0) << "the poster's thread never touches the screen";
    harness.runPending();
    EXPECT_EQ(screen->calls, 3);
    EXPECT_TRUE(screen->onMainThread);
    // The posts are handled in the order they were made, so the last one's text remains in the
    // label.
    EXPECT_EQ(screen->label()->text(), "third");
}

TEST_F(MainThreadObserversTest, TheObserverHoldsNoScreenAndAScreenGoneBeforeThePostArrivesIsSkipped) {
    auto screen = std::make_shared<Titled>();
    harness.show(screen);
    const std::weak_ptr<Titled> weak = screen;
    postFromAnotherThread("rename", std::string("late"));
    // Detaching the screen and then dropping the test's reference destroys it while the "late"
    // post is still queued.
    harness.window()->setRootViewController(nullptr);
    screen.reset();
    EXPECT_TRUE(weak.expired()) << "a queued post keeps no screen alive";
    // These two runs have no expectations: the test passes if delivering a queued post, and then a
    // fresh one, to a destroyed screen completes without harm.
    harness.runPending();
    postFromAnotherThread("rename", std::string("later"));
    harness.runPending();
}

} // namespace
