/*
 * Rewrites a window's WM_HINTS property over Qt's own xcb connection. StartNotIconic reads the
 * current hints from the server, changes just the initial state and its flag, and writes all the
 * fields back, so the other hints survive.
 */
#include "platform/X11Hints.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// WM_HINTS, as the ICCCM lays it out: nine 32-bit fields, the flags first and the initial
// state third.
constexpr uint32_t kHintFields = 9;
constexpr uint32_t kStateHint = 1U << 1;
constexpr uint32_t kNormalState = 1;

using Hints = std::array<uint32_t, kHintFields>;

Hints ReadHints(xcb_connection_t* connection, xcb_window_t window) {
    Hints hints{};
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintFields);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A failed request gives no reply, and a missing property has format 0: both leave the hints
    // all zero, so no field counts as set. A shorter property fills only the first fields.
    if (reply != nullptr && reply->format == 32) {
        const auto* fields = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        const auto count = std::min<uint32_t>(reply->value_len, kHintFields);
        std::copy_n(fields, count, hints.begin());
    }
    return hints;
}

}  // namespace

xcb_connection_t* X11Connection() {
    // The offscreen platform answers for X11 too, without a connection of its own.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

void StartNotIconic(const QWindow* window) {
    xcb_connection_t* connection = X11Connection();
    // The handle is tested before winId() is called, because winId() would create the native
    // window.
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    Hints hints = ReadHints(connection, id);
    // The state field counts only while its flag is set, so both must hold before the write is
    // skipped.
    if ((hints[0] & kStateHint) != 0 && hints[2] == kNormalState) {
        return;
    }
    hints[0] |= kStateHint;
    hints[2] = kNormalState;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, kHintFields, hints.data());
    xcb_flush(connection);
}
