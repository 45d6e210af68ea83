#pragma once

#include "screenkit/AssociationRequest.h"

// The association requests of this run that the parent was asked about or that were answered. One
// request reaches the phone by several roads (the push, the push the application was started from,
// the poll's entry, the message record), and each road would ask about it again: a second alert over
// the relation screen the first one opened, a second relation screen whose "next" finds the request
// gone. So the push handler and the poll ask about a request once a run, and never after it was
// answered; and a relation screen open for a request that another one answered closes.
//
// Any thread (the poll raises its requests on its own); the announcement of an answer is posted on
// the thread that answers, the main thread.
class AssociationRequests {
public:
    // The object of the post is the AssociationRequest answered.
    static constexpr const char* kAnswered = "associationRequestAnswered";

    // True the first time a request is raised this run, which from then on counts as asked; false
    // for a request asked or answered before.
    static bool ask(const AssociationRequest& request);
    static bool isAnswered(const AssociationRequest& request);
    // The service accepted an answer to the request: it is asked about no more, and the screens
    // still answering it hear so.
    static void answer(const AssociationRequest& request);

    // A new run for the tests, which sign in again and again within one process.
    static void forgetAll();
};
