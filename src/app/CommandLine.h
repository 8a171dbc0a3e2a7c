#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "scheduler/PowerActions.h"
#include "scheduler/SwitchMode.h"

// What a start of Somnivo was asked to do on its command line. Window-free: the windows carry it
// out, and a later start hands it to the running one.
struct CommandLine {
    enum class Outcome {
        Run,      // start, or hand over to the running Somnivo
        Help,     // print HelpText() and end with 0 (also -h)
        Version,  // print VersionText() and end with 0 (also -V)
        Error,    // print `error` on standard error and end with 2
    };
    Outcome outcome = Outcome::Run;
    // With Error: the message naming the bad argument, without the program's name.
    QString error;

    // Arms the switch in this mode; none leaves the switch as it is.
    std::optional<SwitchMode> mode;
    // AtTime: the time of day; AfterCountdown: the duration. Seconds, 0 to 86 399.
    int seconds = 0;
    // The action to choose before arming; none keeps the last one chosen.
    std::optional<PowerAction> action;
    bool cancel = false;
    bool hidden = false;
    bool play = false;
    // Files and folders to add as a drop adds them: absolute paths, the file system's bytes.
    QList<QByteArray> files;
    // The same command line with every path absolute, for the running Somnivo to read again.
    QList<QByteArray> arguments;
    // "--in 1h 30m": the duration of --in and the arguments after it that look like more of it
    // ("1h", "30m"), and those as the files they were taken for.
    QList<QByteArray> durationParts;
    QList<QByteArray> durationLikeFiles;

    // Nothing asked but the program itself.
    bool Empty() const;
    // The exit code of the start: 2 after a bad argument, else 0 (also for a hand-over).
    int ExitCode() const { return outcome == Outcome::Error ? 2 : 0; }
};

// Reads the arguments that follow the program's name. Relative paths are taken from
// `workingDirectory`. Pure: it looks at no file.
CommandLine ParseCommandLine(const QList<QByteArray>& arguments,
                             const QByteArray& workingDirectory);

// The Czech help of --help and the line of --version, each ending in a line feed.
QString HelpText();
QString VersionText();
// The message for an Error outcome, as printed on standard error.
QString ErrorText(const QString& error);
// The error for a path of `line` that is not there: it names the path, or, for the rest of a
// duration written apart, says how to write it.
QString MissingPathError(const CommandLine& line, const QByteArray& path);
