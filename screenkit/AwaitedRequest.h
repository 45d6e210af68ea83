#pragma once

#include <memory>

class WebService;

// The one request a screen still waits on for a step it takes once, such as a sign-in or a sign-out:
// the last it sent for the step. Its first outcome, a reply or a failure, ends the wait. The service
// may answer after the client's time-out has already failed the request, and an earlier attempt may
// answer after a later one was sent: such an outcome is not awaited and does nothing. Main thread,
// like the callbacks of the screens' requests.
class AwaitedRequest {
public:
    void await(std::weak_ptr<WebService> request) { awaited_ = std::move(request); }
    // Whether the outcome of the request is the one awaited; from then on nothing is.
    bool take(const WebService& request);

private:
    std::weak_ptr<WebService> awaited_;
};
