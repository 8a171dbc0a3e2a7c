/*
 * Turns a widget's geometry into four stored numbers and back. On the way out, PlaceOf adds the
 * frame to the inner size and WritePlace stores the result. On the way back, ReadPlace fills a
 * place, and ApplyPlace raises it to the window's minimum, cuts it to the desktop and takes the
 * frame off before resizing.
 */
#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/IniFile.h"

namespace {
// The frame the window sizes were designed with: a thin border and a title bar.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 32;
}  // namespace

WindowPlace PlaceOf(const QWidget& window) {
    return {window.x(), window.y(), window.height() + kFrameHeight, window.width() + kFrameWidth};
}

QSize InnerSize(const WindowPlace& place) {
    const auto limit = [](qint64 outer, int frame) {
        // Subtracting in 64 bits keeps a stored number near the lowest int from overflowing. An
        // outer width of 4 gives -2 and so 0.
        return static_cast<int>(std::clamp<qint64>(outer - frame, 0, QWIDGETSIZE_MAX));
    };
    return {limit(place.width, kFrameWidth), limit(place.height, kFrameHeight)};
}

void ApplyPlace(QWidget& window, const WindowPlace& place) {
    WindowPlace wanted = place;
    // The minimum is applied before the desktop limit, so where the two conflict the desktop's
    // size wins in `kept`.
    wanted.width = std::max(place.width, window.minimumWidth() + kFrameWidth);
    wanted.height = std::max(place.height, window.minimumHeight() + kFrameHeight);
    const WindowPlace kept = KeepOnDesktop(wanted, DesktopArea());
    window.move(kept.left, kept.top);
    window.resize(InnerSize(kept));
}

namespace {
// An edge that keeps a window of `size` (at least nothing) within [start, start + room).
int KeepWithin(qint64 edge, qint64 size, qint64 start, qint64 room) {
    // With start 0, room 1920 and size 800, an edge of 1500 becomes 1120. The inner max keeps the
    // upper bound from falling below start, which std::clamp requires.
    return static_cast<int>(std::clamp(edge, start, std::max(start, start + room - size)));
}
}  // namespace

WindowPlace KeepOnDesktop(const WindowPlace& place, const QRect& desktop) {
    WindowPlace kept = place;
    kept.width = std::min(place.width, desktop.width());
    kept.height = std::min(place.height, desktop.height());
    // Works from the width already cut; a negative one counts as 0 here but stays negative in
    // `kept` until InnerSize limits it.
    kept.left = KeepWithin(place.left, std::max(kept.width, 0), desktop.left(), desktop.width());
    kept.top = KeepWithin(place.top, std::max(kept.height, 0), desktop.top(), desktop.height());
    return kept;
}

QRect DesktopArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualGeometry()
                             : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

WindowPlace ReadPlace(const IniFile& settings, const QByteArray& section,
                      const WindowPlace& fallback) {
    return {settings.ReadInteger(section, "Left", fallback.left),
            settings.ReadInteger(section, "Top", fallback.top),
            settings.ReadInteger(section, "Height", fallback.height),
            settings.ReadInteger(section, "Width", fallback.width)};
}

void WritePlace(IniFile& settings, const QByteArray& section, const WindowPlace& place) {
    settings.WriteInteger(section, "Left", place.left);
    settings.WriteInteger(section, "Top", place.top);
    settings.WriteInteger(section, "Height", place.height);
    settings.WriteInteger(section, "Width", place.width);
}
