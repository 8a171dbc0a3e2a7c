#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

class QMenu;
class QWidget;

// One icon in the desktop's notification area on behalf of its owner window, with a tip and the
// mouse events on it. Every activation the desktop reports counts as a press: a context request
// as the right button, a middle click as the middle button, anything else as the left button.
class TTrayIcon : public QObject {
    Q_OBJECT

  public:
    enum class Action { Add, Modify, Delete };
    enum class Message { Move, Down, Up, DoubleClick };
    using Event = std::function<void(TTrayIcon*)>;

    // The icon's ID counts the tray icons of the owner, this one included.
    explicit TTrayIcon(QWidget* owner);
    ~TTrayIcon() override;

    int ID() const { return id_; }

    const QString& Tip() const { return tip_; }
    void SetTip(const QString& tip);
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& icon);
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu, bool autoPopup = true);

    Event OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp;

    bool ShowIcon() { return NotifyShell(Action::Add); }
    bool NotifyShell(Action action);

    // A mouse message on the icon, as the desktop reports it.
    void MouseMessage(Message message, Qt::MouseButton button = Qt::LeftButton);

    // What the notification area shows now.
    QString ShownTip() const { return tray_.toolTip(); }
    bool Shown() const { return shown_; }

    // Tips are cut to what the notification area took from the original record.
    static constexpr int kMaxTip = 63;

  private:
    void ShowTip();
    void Activated(QSystemTrayIcon::ActivationReason reason);
    void Press(Qt::MouseButton button);
    static void Fire(const Event& event, TTrayIcon* self);

    QWidget* owner_;
    int id_ = 0;
    QString tip_;
    QIcon icon_;
    QMenu* popupMenu_ = nullptr;
    bool autoPopup_ = true;
    bool shown_ = false;
    QSystemTrayIcon tray_;
};
