#pragma once

#include "settings/ClassTimeEditorViewController.h"

// The class-time disable of the watch settings: the class periods and days during which the watch
// is silent, with the two noon bounds before the class-time check.
class GotoSchoolViewController : public ClassTimeEditorViewController {
public:
    explicit GotoSchoolViewController(WatchArgument watch)
        : ClassTimeEditorViewController(ClassTimeEditorOptions{}, std::move(watch)) {}
};
