#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class AppDelegate;

// Without a display: walks the main road as a person would (the sign-in form, signing in as the
// given account, the home screen, the left menu opened) and writes a screenshot of each step into
// the folder. Answers whether every step was reached.
class HeadlessWalk {
public:
    HeadlessWalk(std::shared_ptr<AppDelegate> app, std::filesystem::path folder);
    bool run(const std::string& account, const std::string& password);
    // Only the first screen, once the start's posted work has run: writes its picture and answers
    // whether it was written (how long a start takes to show something; see app/bench).
    bool captureFirstScreen();

private:
    bool capture(const std::string& name);
    // With a camera, the left menu's "add a watch": the scanner reads the code the camera sees, the
    // relation screen binds that watch, and the watch list shows it.
    bool bindTheWatchTheCameraSees();
    bool waitFor(const std::function<bool()>& condition, double seconds);
    // Waits until a screen of that kind is on top of the navigation; else says what was not
    // reached and captures what shows instead.
    template <class Screen>
    bool reachTop(double seconds, const std::string& missed, const std::string& shownInstead);
    void pause(double seconds);

    std::shared_ptr<AppDelegate> app_;
    std::filesystem::path folder_;
    int step_ = 0;
};
