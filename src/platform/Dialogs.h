#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QWidget;

// Message boxes and file dialogs. Windows show them only through this service, so tests can
// replace it with a recorder.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Plain message: title "Somnivo", no icon, one OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // Error icon, title "Somnivo", one OK button.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // A question: title "Somnivo", the buttons "Ano" and "Ne" (Escape answers "Ne"); true when
    // the user chose "Ano".
    virtual bool Ask(QWidget* parent, const QString& text) = 0;

    // File dialogs; an empty result means the user cancelled. `filter` is in Qt's form,
    // entries separated by ";;".
    virtual QStringList GetOpenFileNames(QWidget* parent, const QString& filter) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& filter) = 0;
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption) = 0;
};

// The general error report's text: the error's own text with a full stop added when it has none.
QString ErrorReportText(const QString& text);

// Shows `text` as the application's general error report.
void ReportError(Dialogs& dialogs, const QString& text);

// Runs `handler`; an error it lets through is shown as the general error report and goes no
// further. Event handlers run under it, so that no error unwinds through Qt's own code.
void RunReported(Dialogs& dialogs, const std::function<void()>& handler);

// Runs `handler`; the text of an error it throws goes to standard error. For the program's end,
// when a message box would hold it up and nobody may be left to answer.
void RunWarned(const std::function<void()>& handler);

// `handler` made fit to connect to a signal or to keep as an event: called with the leading
// arguments it takes, under RunReported. For a method, pass the receiver and the method:
//   connect(Spustit, &QPushButton::clicked, this, Reported(dialogs, this, &TMain1::SpustitClick));
template <class Handler>
auto Reported(Dialogs& dialogs, Handler handler) {
    // The return type makes a call with arguments the handler does not take no call at all, so
    // that Qt finds how many of a signal's arguments to pass.
    return [&dialogs, handler = std::move(handler)]<class... Args>(Args&&... args)
               -> decltype(std::invoke(std::declval<const Handler&>(), std::forward<Args>(args)...),
                           void()) {
        RunReported(dialogs, [&] { std::invoke(handler, std::forward<Args>(args)...); });
    };
}

template <class Receiver, class Method>
auto Reported(Dialogs& dialogs, Receiver* receiver, Method method) {
    return Reported(dialogs, std::bind_front(method, receiver));
}

// The real dialogs over QMessageBox and QFileDialog.
class QtDialogs : public Dialogs {
  public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    bool Ask(QWidget* parent, const QString& text) override;
    QStringList GetOpenFileNames(QWidget* parent, const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& filter) override;
    QString GetExistingDirectory(QWidget* parent, const QString& caption) override;
};
