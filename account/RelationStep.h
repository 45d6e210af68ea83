#pragma once

#include "screenkit/WatchArgument.h"
#include "store/ContactModel.h"

#include <optional>

// What the relation screen is opened for, as its opener hands it: the step (the values of
// "editWatch"), the watch it works for (none for a binding: the watch is not the account's yet), and
// for step 3 the contact it edits; for steps 4 and 100 the watch argument carries the association
// request answered (WatchArgument::answering).
struct RelationStep {
    static constexpr int kNewContact = 0;
    static constexpr int kBindFurtherWatch = 1;
    static constexpr int kBindFirstWatch = 2;
    static constexpr int kChangeRelation = 3;
    static constexpr int kAnswerRequest = 4;
    static constexpr int kAnswerPendingRow = 100;

    int editWatch = kNewContact;
    WatchArgument watch{};
    std::optional<ContactModel> contact{};
};
