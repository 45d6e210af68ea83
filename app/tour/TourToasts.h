#pragma once

namespace ui::testing {
class Person;
}

// A toast lives its duration on the clock as it runs, and a quick screen's steps take less: the next
// screen's pictures would show a toast that an earlier screen raised. Lets time pass, as a person
// waits, until no toast lies on the person's window, at most the bound (seconds). Answers whether
// none lies there.
bool waitUntilNoToastShows(ui::testing::Person& person, double bound);
