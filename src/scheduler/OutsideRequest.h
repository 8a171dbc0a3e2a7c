#pragma once

#include <QString>

// A request from outside the windows whose sender waits to hear how it ended: a later start's
// command line. It is answered once; whatever is not done when the sender has given up on it
// stays undone, so the sender's word is never contradicted.
class OutsideRequest {
  public:
    virtual ~OutsideRequest() = default;

    // The sender waits no more (or will not hear an answer sent now).
    virtual bool GivenUp() const = 0;
    virtual void Done() = 0;
    virtual void Refused(const QString& text) = 0;
};
