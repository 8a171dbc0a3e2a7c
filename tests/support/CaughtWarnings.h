#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the program says on standard error (its warnings) while the object lives, caught instead
// of printed. One at a time.
class CaughtWarnings {
  public:
    CaughtWarnings() : previous_(qInstallMessageHandler(Catch)) { caught_ = &texts_; }
    ~CaughtWarnings() {
        qInstallMessageHandler(previous_);
        caught_ = nullptr;
    }
    CaughtWarnings(const CaughtWarnings&) = delete;
    CaughtWarnings& operator=(const CaughtWarnings&) = delete;

    const QStringList& Texts() const { return texts_; }

  private:
    static void Catch(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (caught_ != nullptr && type == QtWarningMsg) {
            caught_->append(text);
        }
    }

    static inline QStringList* caught_ = nullptr;
    QStringList texts_;
    QtMessageHandler previous_;
};
