#pragma once

#include <filesystem>
#include <memory>
#include <string>

class AppDelegate;

// Without a display: the tour of the application's screens as a person would take it (app/tour),
// signed in as the given account, with a picture of each step in the folder and the screenshot
// checks run on each. Answers whether every screen was reached, every road taken and every
// picture passed.
class HeadlessWalk {
public:
    HeadlessWalk(std::shared_ptr<AppDelegate> app, std::filesystem::path folder);
    bool run(const std::string& account, const std::string& password);
    // Only the first screen, once the start's posted work has run: writes its picture and answers
    // whether it was written (how long a start takes to show something; see app/bench).
    bool captureFirstScreen();

private:
    std::shared_ptr<AppDelegate> app_;
    std::filesystem::path folder_;
};
