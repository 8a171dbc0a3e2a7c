#pragma once

#include <QUrl>

// Hands addresses (web pages, "mailto:" mails, folders) to the user's desktop programs.
class Desktop {
  public:
    virtual ~Desktop() = default;

    // True when the desktop took the address over.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

// The real desktop, through QDesktopServices (xdg-open).
class QtDesktop : public Desktop {
  public:
    bool OpenUrl(const QUrl& url) override;
};
