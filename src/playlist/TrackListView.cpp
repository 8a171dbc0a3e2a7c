/*
 * Adjusts QListView's input handling and reports keys and mouse buttons as signals. Only the left
 * button reaches the base class, so other buttons are reported without changing the selection.
 */
#include "playlist/TrackListView.h"

#include <QKeyEvent>
#include <QMouseEvent>

void TrackListView::DropCtrlInSingleSelection(QInputEvent* event) const {
    // In single selection Qt lets a Ctrl+click deselect the selected row; without the modifier it
    // acts as a plain click.
    if (selectionMode() == SingleSelection) {
        event->setModifiers(event->modifiers() & ~Qt::ControlModifier);
    }
}

void TrackListView::keyPressEvent(QKeyEvent* event) {
    Q_EMIT KeyDown(event->key());
    const bool toggles = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    // Ctrl+Space would toggle the selected row off in the same way, so it stops here, after
    // KeyDown has been sent.
    if (toggles && selectionMode() == SingleSelection &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TrackListView::keyReleaseEvent(QKeyEvent* event) {
    QListView::keyReleaseEvent(event);
    Q_EMIT KeyUp(event->key());
}

void TrackListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        DropCtrlInSingleSelection(event);
        QListView::mousePressEvent(event);
    } else {
        event->accept();
    }
    // Sent after the base class has acted, so a listener finds the selection already updated.
    Q_EMIT MouseDown(event->button());
}

void TrackListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        DropCtrlInSingleSelection(event);
        QListView::mouseReleaseEvent(event);
    } else {
        event->accept();
    }
    Q_EMIT MouseUp(event->button());
}

// The second press of a double click arrives as the double click alone.
void TrackListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Replayed as an ordinary press, so the row is selected and MouseDown sent before
    // DoubleClicked, which needs the left button over a row.
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    mousePressEvent(&press);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        Q_EMIT DoubleClicked();
    }
    event->accept();
}
