/*
 * Puts the list window level with its owner, on its right or left, and passes the result through
 * KeepOnDesktop.
 */
#include "playlist/ListPlace.h"

WindowPlace PlaceBeside(const WindowPlace& owner, const WindowPlace& list, const QRect& screen) {
    // Wide numbers: stored places may hold anything.
    const qint64 roomRight = qint64(screen.left()) + screen.width() - owner.left - owner.width;
    const qint64 roomLeft = qint64(owner.left) - screen.left();
    WindowPlace place = list;
    place.top = owner.top;
    // With 100 pixels right, 300 left and a list 417 wide, neither side fits and left wins; a tie
    // goes right.
    const bool right = roomRight >= list.width || (roomLeft < list.width && roomRight >= roomLeft);
    place.left = right ? owner.left + owner.width : owner.left - list.width;
    return KeepOnDesktop(place, screen);
}
