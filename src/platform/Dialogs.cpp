#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
const QString kTitle = QStringLiteral("Somnivo");
}

QString ErrorReportText(const QString& text) {
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

void ReportError(Dialogs& dialogs, const QString& text) {
    dialogs.ShowError(nullptr, ErrorReportText(text));
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kTitle, text, QMessageBox::Ok);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, kTitle, text, QMessageBox::Ok);
}

QStringList QtDialogs::GetOpenFileNames(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

QString QtDialogs::GetSaveFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
}

QString QtDialogs::GetExistingDirectory(QWidget* parent) {
    return QFileDialog::getExistingDirectory(parent);
}
