#pragma once

#include "screenkit/WatchArgument.h"
#include "store/ContactModel.h"

#include <optional>

// What the relation screen is opened for, as its opener hands it: the step (the values of
// "editWatch": 0 a new contact of the watch, 1 and 2 a binding, 3 the relation of one of the watch's
// contacts, 4 and 100 an answer to the association request the watch argument carries), the watch it
// works for, and for step 3 the contact it edits.
struct RelationStep {
    int editWatch = 0;
    WatchArgument watch{};
    std::optional<ContactModel> contact{};
};
