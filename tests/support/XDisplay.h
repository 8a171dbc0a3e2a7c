#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A private X server (Xvfb) with a window manager (openbox) on it, for tests that run the real
// program as a user does. Both are stopped when the object goes.
class XDisplay {
  public:
    // `serverArguments` go to Xvfb after ours.
    explicit XDisplay(const QStringList& serverArguments = {});
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // True once the server answers and the window manager has taken it.
    bool Started() const { return started_; }
    // Why it did not start.
    const QString& Error() const { return error_; }
    // The test's environment with DISPLAY set to this server.
    QProcessEnvironment Environment() const;
    // True once a window of this title is shown, within `ms`.
    bool WaitForWindow(const QString& title, int ms) const;
    // True once a window of this class (WM_CLASS) is shown, within `ms`.
    bool WaitForWindowOfClass(const QString& windowClass, int ms) const;

  private:
    bool Answers(const QString& program, const QStringList& arguments) const;

    QProcess server_;
    QProcess manager_;
    QString display_;
    QString error_;
    bool started_ = false;
};
