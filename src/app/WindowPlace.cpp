#include "app/WindowPlace.h"

#include <QWidget>

namespace {
// The frame the window sizes were designed with: a thin border and a title bar.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 32;
}  // namespace

WindowPlace PlaceOf(const QWidget& window) {
    return {window.x(), window.y(), window.height() + kFrameHeight, window.width() + kFrameWidth};
}

void ApplyPlace(QWidget& window, const WindowPlace& place) {
    window.move(place.left, place.top);
    window.resize(place.width - kFrameWidth, place.height - kFrameHeight);
}
