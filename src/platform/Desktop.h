#pragma once

#include <QUrl>

#include <functional>

// Hands addresses (web pages, "mailto:" mails, folders) to the user's desktop programs.
class Desktop {
  public:
    // Called, later or at once, when the desktop could not take the address over.
    using Failed = std::function<void()>;

    virtual ~Desktop() = default;

    // Returns at once; the desktop's answer comes through `failed` only when it refuses.
    virtual void OpenUrl(const QUrl& url, Failed failed = {}) = 0;
};

// The real desktop: xdg-open, whose exit tells whether a program took the address (it exits
// non-zero where none is set up), or Qt's own services where xdg-open is missing.
class QtDesktop : public Desktop {
  public:
    void OpenUrl(const QUrl& url, Failed failed = {}) override;
};
