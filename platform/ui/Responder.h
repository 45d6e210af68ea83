#pragma once

#include "platform/ui/Touch.h"

namespace ui {

// An object in the chain that touches travel along when a view does not handle them itself: a view,
// then its controller (for a controller's root view), then the superview, up to the window.
class Responder {
public:
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    // By default each passes the touches on to the next responder.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    // Only one responder is first at a time (the text field that has the keyboard).
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const { return current_ == this; }
    static Responder* currentFirstResponder() { return current_; }

protected:
    // For subclasses that change the first responder themselves.
    static void setCurrentFirstResponder(Responder* responder) { current_ = responder; }

private:
    static inline Responder* current_ = nullptr;
};

} // namespace ui
