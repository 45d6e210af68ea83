/*
 * Keeps the first responder in one static pointer shared by all responders. Touches that a
 * subclass does not override walk the nextResponder chain until it ends.
 */
#include "platform/ui/Responder.h"

namespace ui {

Responder::~Responder() {
    if (current_ == this) {
        // Clearing it here keeps the static pointer from outliving the object.
        current_ = nullptr;
    }
}

void Responder::touchesBegan(const Touches& touches) {
    if (Responder* next = nextResponder()) {
        next->touchesBegan(touches);
    }
}

void Responder::touchesMoved(const Touches& touches) {
    if (Responder* next = nextResponder()) {
        next->touchesMoved(touches);
    }
}

void Responder::touchesEnded(const Touches& touches) {
    if (Responder* next = nextResponder()) {
        next->touchesEnded(touches);
    }
}

void Responder::touchesCancelled(const Touches& touches) {
    if (Responder* next = nextResponder()) {
        next->touchesCancelled(touches);
    }
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) {
        return false;
    }
    // The current first responder may refuse to resign; then this one does not take over.
    if (current_ && current_ != this && !current_->resignFirstResponder()) {
        return false;
    }
    // Set only after the previous one resigned, which clears current_ itself.
    current_ = this;
    return true;
}

bool Responder::resignFirstResponder() {
    if (current_ == this) {
        current_ = nullptr;
    }
    return true;
}

} // namespace ui
