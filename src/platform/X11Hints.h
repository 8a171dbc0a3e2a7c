#pragma once

class QWindow;
struct xcb_connection_t;

// The program's connection to the X server; null on other window systems.
xcb_connection_t* X11Connection();

// Asks the X window manager to map `window` as a normal window the next time it is shown.
// Qt marks a window it minimises as one that starts iconic and keeps that mark when the window
// manager restores the window, so the window would come back minimised after it was hidden.
// Does nothing on other window systems or for a window that has no native window yet.
void StartNotIconic(const QWindow* window);
