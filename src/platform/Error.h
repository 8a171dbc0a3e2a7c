#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

// The one kind of error the program raises. Whatever is not caught under a guard reaches the
// application's general error report, which shows Text().
class AppError : public std::runtime_error {
  public:
    explicit AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& Text() const { return text_; }

  private:
    QString text_;
};

// Runs `step`; the text of an error it throws (ours, or any other), none when it threw nothing.
std::optional<QString> FailureOf(const std::function<void()>& step);
