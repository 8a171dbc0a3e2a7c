/*
 * Turns the program's arguments into a checked CommandLine and deals with the starts that only
 * print something. ReadCommandLine parses first and then looks for the files on disk; EndAtOnce
 * takes its result and gives either an exit code or nullopt, which means go on and run.
 */
#include "app/Startup.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace {

QByteArray WorkingDirectory() {
    QByteArray buffer(4096, '\0');
    // ERANGE means the path did not fit, so the buffer doubles, 4096 to 8192 and so on; any other
    // failure gives an empty array.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.constData());
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QByteArray(argv[i]);
    }
    CommandLine line = ParseCommandLine(arguments, WorkingDirectory());
    for (const QByteArray& path : line.files) {
        struct stat facts {};
        // The first missing path sets Error, which stops further checks, so the message names that
        // path.
        if (line.outcome == CommandLine::Outcome::Run && ::stat(path.constData(), &facts) != 0) {
            line.outcome = CommandLine::Outcome::Error;
            line.error = MissingPathError(line, path);
        }
    }
    return line;
}

std::optional<int> EndAtOnce(const CommandLine& line) {
    switch (line.outcome) {
        case CommandLine::Outcome::Help:
            std::fputs(HelpText().toUtf8().constData(), stdout);
            break;
        case CommandLine::Outcome::Version:
            std::fputs(VersionText().toUtf8().constData(), stdout);
            break;
        case CommandLine::Outcome::Error:
            std::fputs(ErrorText(line.error).toUtf8().constData(), stderr);
            break;
        case CommandLine::Outcome::Run:
            return std::nullopt;
    }
    return line.ExitCode();
}
