#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

// How long the desktop has had no keyboard or pointer input. Nothing here waits on a server:
// every answer comes later, on the event loop, never inside the call, and only while the object
// lives. A source that hangs answers none only once its time is up, so a poller asks again only
// after the answer came.
class IdleTime {
  public:
    // The time without input in milliseconds, or none when this source cannot tell.
    using Answered = std::function<void(std::optional<qint64> idleMs)>;

    virtual ~IdleTime() = default;
    virtual void Ask(Answered answered) = 0;
};

// GNOME's idle monitor (org.gnome.Mutter.IdleMonitor, GetIdletime) on the given bus.
std::unique_ptr<IdleTime> MutterIdleTime(QDBusConnection bus);

// The screen saver's GetSessionIdleTime (org.freedesktop.ScreenSaver) on the given bus, read as
// milliseconds, as KDE answers.
std::unique_ptr<IdleTime> ScreenSaverIdleTime(QDBusConnection bus);

// The X server's MIT-SCREEN-SAVER extension on `connection`, which stays the caller's. No answer
// without the extension, on a broken connection, or when the server does not reply within a
// second.
std::unique_ptr<IdleTime> XServerIdleTime(xcb_connection_t* connection);

// Asks `sources` in their order; the first that can tell answers. None when none can.
class FirstIdleTime : public IdleTime {
  public:
    explicit FirstIdleTime(std::vector<std::unique_ptr<IdleTime>> sources);
    void Ask(Answered answered) override;

  private:
    void AskFrom(size_t index, Answered answered);

    std::vector<std::unique_ptr<IdleTime>> sources_;
    QObject context_;
};

// The desktop's own: GNOME's idle monitor, then the screen saver, then, on an X11 desktop, the
// X server. With none of them only the program's own input tells that someone is there.
std::unique_ptr<IdleTime> DesktopIdleTime();
