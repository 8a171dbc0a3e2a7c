#include "platform/WindowPlace.h"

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
        return static_cast<int>(std::clamp<qint64>(outer - frame, 0, QWIDGETSIZE_MAX));
    };
    return {limit(place.width, kFrameWidth), limit(place.height, kFrameHeight)};
}

void ApplyPlace(QWidget& window, const WindowPlace& place) {
    window.move(place.left, place.top);
    window.resize(InnerSize(place));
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
