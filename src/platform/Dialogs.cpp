/*
 * Shows messages, questions and file dialogs through Qt and turns errors thrown by handlers into a
 * message box or a line of the log. A failure in RunReported passes through ReportError, which
 * completes its text and shows it by the Dialogs service it was given.
 */
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <exception>

#include "platform/Error.h"

namespace {

const QString kTitle = QStringLiteral("Somnivo");

// Texts carry paths, which must never be taken for markup.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, kTitle, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

QString ErrorReportText(const QString& text) {
    // "Disk full" becomes "Disk full."; an empty text becomes a lone full stop.
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

void ReportError(Dialogs& dialogs, const QString& text) {
    dialogs.ShowError(nullptr, ErrorReportText(text));
}

void RunReported(Dialogs& dialogs, const std::function<void()>& handler) {
    // The box opens only after FailureOf has returned, when the handler's own locals are already
    // gone.
    if (const std::optional<QString> failure = FailureOf(handler)) {
        ReportError(dialogs, *failure);
    }
}

void RunWarned(const std::function<void()>& handler) {
    // Only an AppError stops here; an exception of another type goes on to the caller.
    try {
        handler();
    } catch (const AppError& error) {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        qWarning("%s", qPrintable(error.Text()));
    }
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Critical, text);
}

bool QtDialogs::Ask(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // Only the labels change: exec() still returns the standard button's value, which the
    // comparison below relies on.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ano"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QStringList QtDialogs::GetOpenFileNames(QWidget* parent, const QString& filter) {
    // Hiding the details shows a filter such as "Lists (*.txt)" as "Lists".
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter, nullptr,
                                         QFileDialog::HideNameFilterDetails);
}

QString QtDialogs::GetSaveFileName(QWidget* parent, const QString& filter) {
    // Saving over an existing list is what the command is for; it does not ask.
    return QFileDialog::getSaveFileName(
        parent, QString(), QString(), filter, nullptr,
        QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
}

QString QtDialogs::GetExistingDirectory(QWidget* parent, const QString& caption) {
    return QFileDialog::getExistingDirectory(parent, caption);
}
