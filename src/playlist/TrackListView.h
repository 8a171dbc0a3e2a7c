#pragma once

#include <QListView>

class QInputEvent;

// The visible track list. It reports presses and releases of the mouse after handling them and
// keys before handling them, so that its window can act on the outcome or ahead of it.
//
// In single selection Ctrl never takes the highlight away (a Ctrl click highlights the entry as
// a plain click does), and only the left button moves the highlight.
class TrackListView : public QListView {
    Q_OBJECT

  public:
    using QListView::QListView;

  Q_SIGNALS:
    void KeyDown(int key);
    void KeyUp(int key);
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);
    // A double click with the left button on an entry.
    void DoubleClicked();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void DropCtrlInSingleSelection(QInputEvent* event) const;
};
