#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Whether anyone can see a top-level window: not while it is hidden, minimised, or covered whole
// by other windows (as the X server tells; a compositing desktop never says so). While it is
// covered its drawing is held, and it is drawn whole once some of it shows again; the toolkit
// itself draws nothing of a hidden or minimised window.
class WindowSight : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    explicit WindowSight(QWidget& window);
    ~WindowSight() override;
    WindowSight(const WindowSight&) = delete;
    WindowSight& operator=(const WindowSight&) = delete;

    bool Seen() const { return seen_; }
    // What the window system says: the window is covered whole, or some of it shows.
    void SetCovered(bool covered);

  Q_SIGNALS:
    void SeenChanged(bool seen);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void AskForVisibilityEvents();
    void Renew();

    QWidget& window_;
    // The native window asked for visibility events, 0 for none.
    unsigned long watchedId_ = 0;
    bool covered_ = false;
    bool seen_ = false;
};
