#include "platform/WindowSight.h"

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "platform/X11Hints.h"

namespace {

// Sent by the X server itself, not by another client with SendEvent.
bool FromTheServer(const xcb_generic_event_t* event) {
    return (event->response_type & 0x80) == 0;
}

}  // namespace

WindowSight::WindowSight(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
    if (X11Connection() != nullptr) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    Renew();
}

WindowSight::~WindowSight() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowSight::SetCovered(bool covered) {
    covered_ = covered;
    Renew();
}

bool WindowSight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
            case QEvent::WinIdChange:
                // A new window, of which the server tells afresh. One made for a first show is
                // asked for its events at the show, once.
                covered_ = false;
                if (window_.isVisible()) {
                    AskForVisibilityEvents();
                }
                Renew();
                break;
            case QEvent::Show:
                AskForVisibilityEvents();
                Renew();
                break;
            case QEvent::Hide:
            case QEvent::WindowStateChange:
                Renew();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowSight::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (watchedId_ == 0 || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
        case XCB_VISIBILITY_NOTIFY: {
            const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
            if (visibility->window == watchedId_ && FromTheServer(event)) {
                SetCovered(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
            }
            break;
        }
        case XCB_EXPOSE:
            // Some of it shows and must be drawn: this comes before the toolkit sees the event.
            if (static_cast<const xcb_expose_event_t*>(message)->window == watchedId_) {
                SetCovered(false);
            }
            break;
        default:
            break;
    }
    return false;
}

// The toolkit selects no visibility changes on its windows, and sets its own selection again
// when a window's flags change: the bit is added to what this program selected, whenever the
// window is shown.
void WindowSight::AskForVisibilityEvents() {
    xcb_connection_t* connection = X11Connection();
    const auto id = static_cast<xcb_window_t>(window_.internalWinId());
    if (connection == nullptr || id == 0) {
        return;
    }
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                        nullptr),
        &std::free);
    if (attributes == nullptr) {
        return;
    }
    if ((attributes->your_event_mask & XCB_EVENT_MASK_VISIBILITY_CHANGE) == 0) {
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    watchedId_ = id;
}

void WindowSight::Renew() {
    if (window_.updatesEnabled() == covered_) {
        // What the window holds from before it was covered is stale: enabled again, it is drawn
        // whole.
        window_.setUpdatesEnabled(!covered_);
    }
    const bool seen = !covered_ && window_.isVisible() && !window_.isMinimized();
    if (seen != seen_) {
        seen_ = seen;
        Q_EMIT SeenChanged(seen);
    }
}
