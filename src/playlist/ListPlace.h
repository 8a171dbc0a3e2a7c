#pragma once

#include <QRect>

#include "platform/WindowPlace.h"

// Where the play list window opens when no place of it is stored: beside the main window
// (`owner`) with its top edge level with the owner's, on the right where `screen` has room for
// it, else on the left, else on the side with more room; always on `screen`, never covering the
// owner where the screen leaves room not to. `list` gives the window's size.
WindowPlace PlaceBeside(const WindowPlace& owner, const WindowPlace& list, const QRect& screen);
