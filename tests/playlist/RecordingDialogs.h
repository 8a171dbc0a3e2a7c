/*
 * Keeps window tests from opening real dialogs: each call adds one entry to a list, in call order,
 * and a prepared answer stays in force until the test changes it.
 */
#pragma once

#include <QStringList>

#include "platform/Dialogs.h"

// Answers the file dialogs with prepared names and records what the window asked and showed.
class RecordingDialogs : public Dialogs {
  public:
    void ShowMessage(QWidget*, const QString& text) override { messages << text; }
    void ShowError(QWidget*, const QString& text) override { errors << text; }
    QStringList GetOpenFileNames(QWidget*, const QString& filter) override {
        filters << filter;
        return openAnswer;
    }
    QString GetSaveFileName(QWidget*, const QString& filter) override {
        filters << filter;
        return saveAnswer;
    }
    QString GetExistingDirectory(QWidget*) override {
        // A folder request carries no filter, so this marker holds its place in the order of
        // requests.
        filters << QStringLiteral("<folder>");
        return folderAnswer;
    }

    QStringList openAnswer;
    QString saveAnswer;
    QString folderAnswer;

    QStringList filters;
    QStringList messages;
    QStringList errors;
};
