#pragma once

#include <QString>
#include <QStringList>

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

// The real dialogs over QMessageBox and QFileDialog.
class QtDialogs : public Dialogs {
  public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    QStringList GetOpenFileNames(QWidget* parent, const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& filter) override;
    QString GetExistingDirectory(QWidget* parent, const QString& caption) override;
};
