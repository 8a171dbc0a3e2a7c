/*
 * Opens an address with an xdg-open process watched through its signals, or through Qt's own
 * services when that program is not found.
 */
#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

void QtDesktop::OpenUrl(const QUrl& url, Failed failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Here the refusal is known at once, so `failed` runs before OpenUrl returns.
        if (!QDesktopServices::openUrl(url) && failed) {
            failed();
        }
        return;
    }
    // Waited for through signals: xdg-open may take its time, and the window must not freeze.
    auto* process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && failed) {
                             failed();
                         }
                     });
    // A program that fails to start never emits finished(), so this handler must delete the
    // process and report the failure itself.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) {
                             return;  // a crash is answered by finished()
                         }
                         process->deleteLater();
                         if (failed) {
                             failed();
                         }
                     });
    process->setProgram(opener);
    // The encoded address goes as one argument with no shell between; a space in it becomes %20.
    process->setArguments({QString::fromUtf8(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    // Nobody reads the program's output, which QProcess would otherwise collect in memory.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
}
