#include "platform/WindowSight.h"

#include <xcb/xcb.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* XConnection() {
    // The offscreen platform answers for X11 too, without a connection of its own.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

WindowSight::WindowSight(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
    if (XConnection() != nullptr) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    Renew();
}

WindowSight::~WindowSight() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowSight::SetCovered(bool covered) {
    covered_ = covered;
    if (!covered) {
        minimised_ = false;  // whatever shows of it is not minimised
    }
    Renew();
}

bool WindowSight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
            case QEvent::Show:
                // A window the toolkit made anew is shown again too.
                AskForVisibilityEvents();
                Renew();
                break;
            case QEvent::Hide:
                Renew();
                break;
            case QEvent::WindowStateChange:
                minimised_ = window_.isMinimized();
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
            if (visibility->window == watchedId_) {
                SetCovered(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
            }
            break;
        }
        case XCB_EXPOSE:
            // Some of it shows, to be drawn now; this comes before the toolkit sees the event.
            if (static_cast<const xcb_expose_event_t*>(message)->window == watchedId_) {
                SetCovered(false);
            }
            break;
        default:
            break;
    }
    return false;
}

// The toolkit's own events on its window leave out the visibility changes: they are added to
// what this program asked of the X server for that window.
void WindowSight::AskForVisibilityEvents() {
    xcb_connection_t* connection = XConnection();
    const auto id = static_cast<xcb_window_t>(window_.internalWinId());
    if (connection == nullptr || id == 0 || id == watchedId_) {
        return;
    }
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                        nullptr),
        &std::free);
    if (attributes == nullptr) {
        return;
    }
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    watchedId_ = id;
}

void WindowSight::Renew() {
    const bool drawn = !covered_ && !minimised_;
    if (window_.updatesEnabled() != drawn) {
        // Enabled again, the whole window is drawn anew.
        window_.setUpdatesEnabled(drawn);
    }
    const bool seen = drawn && window_.isVisible();
    if (seen != seen_) {
        seen_ = seen;
        Q_EMIT SeenChanged(seen);
    }
}
