/*
 * Tries the known mixer programs in a fixed order and stops at the first that can be launched.
 */
#include "platform/Shell.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

bool StartMixer() {
    const QStringList mixers[] = {
        {QStringLiteral("pavucontrol")},
        {QStringLiteral("pwvucontrol")},
        {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
    };
    for (const QStringList& mixer : mixers) {
        const QString program = QStandardPaths::findExecutable(mixer.first());
        // An entry's words after the program name become its arguments: "sound" for the third,
        // none for the others.
        if (!program.isEmpty() && QProcess::startDetached(program, mixer.mid(1))) {
            return true;
        }
    }
    return false;
}

bool ShellMixer::Start() {
    return StartMixer();
}
