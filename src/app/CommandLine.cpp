/*
 * Turns the program's arguments into a CommandLine and supplies the Czech help, version and error
 * texts. ParseCommandLine runs a Parser once over the list; it takes one argument at a time, stops
 * at the first error or at help or version, and otherwise checks at the end that the options fit
 * together. The free functions above the class read numbers, times, durations and paths and return
 * no value for bad input, which the Parser turns into a message. Besides the parsed values it
 * collects a copy of the arguments with absolute paths, which can be parsed again from another
 * working directory. MissingPathError uses notes taken while parsing to explain a duration written
 * with spaces.
 */
#include "app/CommandLine.h"

#include <QStringList>
#include <algorithm>

namespace {

// Both the ceiling that AtMostADay cuts to and the first value that Countdown refuses.
constexpr int kDay = 24 * 60 * 60;

// Arguments are raw bytes in the system's encoding and are decoded only here, for messages; paths
// stay bytes, so a name that does not decode still reaches the right file.
QString Quoted(const QByteArray& text) {
    return QStringLiteral("„%1“").arg(QString::fromLocal8Bit(text));
}

QString NotADuration(const QByteArray& text) {
    return QStringLiteral("%1 není doba jako 90s, 45m, 1h30m nebo 1:30:00 (volba --in)")
        .arg(Quoted(text));
}

// Longer durations all read as one day, which no countdown can take.
int AtMostADay(qint64 seconds) {
    // The cut comes before the narrowing to int: 999999h is 3,599,996,400 s, more than a 32-bit
    // int holds.
    return static_cast<int>(std::min<qint64>(seconds, kDay));
}

// A whole number of at most six digits (any more would be no sensible time), or none.
std::optional<int> Number(QByteArrayView digits) {
    // Six digits keep the value at 999999 or less, so the sum below cannot overflow. Signs and
    // blanks count as bad characters, so "-5" and " 5" give none.
    if (digits.isEmpty() || digits.size() > 6) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// "HH:MM" or "HH:MM:SS", a time of day in seconds.
std::optional<int> ClockTime(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(':');
    // Only the hour may have a single digit: "7:05" passes and "7:5" does not. An empty hour gets
    // past this test but is refused by Number.
    if (parts.size() < 2 || parts.size() > 3 || parts[0].size() > 2 || parts[1].size() != 2 ||
        (parts.size() == 3 && parts[2].size() != 2)) {
        return std::nullopt;
    }
    const auto h = Number(parts[0]);
    const auto m = Number(parts[1]);
    const auto s = parts.size() == 3 ? Number(parts[2]) : std::optional<int>(0);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) {
        return std::nullopt;
    }
    // For example "23:30" gives (23 * 60 + 30) * 60 = 84600.
    return (*h * 60 + *m) * 60 + *s;
}

// "H:MM:SS", a duration in seconds.
std::optional<int> ColonDuration(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(':');
    // Exactly three parts are needed, so "1:30" is no duration. Hours may have up to six digits
    // here, since this is not a time of day.
    if (parts.size() != 3 || parts[1].size() != 2 || parts[2].size() != 2) {
        return std::nullopt;
    }
    const auto h = Number(parts[0]);
    const auto m = Number(parts[1]);
    const auto s = Number(parts[2]);
    if (!h || !m || !s || *m > 59 || *s > 59) {
        return std::nullopt;
    }
    // "1:30:00" gives 5400. The sum is made in 64 bits because six-digit hours would overflow an
    // int.
    return AtMostADay((qint64(*h) * 60 + *m) * 60 + *s);
}

// "1h30m", "45m", "90s": numbers with the units h, m and s, each at most once and in this order.
std::optional<int> UnitDuration(const QByteArray& text) {
    static constexpr struct {
        char unit;
        int seconds;
    } kUnits[] = {{'h', 3600}, {'m', 60}, {'s', 1}};
    qint64 total = 0;
    int from = 0;
    int nextUnit = 0;
    // Each round reads one number and its unit. In "1h30m" the first adds 3600 and moves nextUnit
    // on to minutes, the second adds 30 * 60, which makes 5400.
    while (from < text.size()) {
        int end = from;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        const auto value = Number(QByteArrayView(text).sliced(from, end - from));
        // Units may be skipped but not revisited, as nextUnit only grows. In "30m1h" the search
        // for "h" starts at seconds, runs off the table and the text is refused.
        while (end < text.size() && nextUnit < 3 && kUnits[nextUnit].unit != text[end]) {
            ++nextUnit;
        }
        // Three ways to fail: no usable number, as in "h"; digits with no unit after them, as in
        // "90"; or a unit that is unknown, repeated or out of order.
        if (!value || end == text.size() || nextUnit == 3) {
            return std::nullopt;
        }
        total += qint64(*value) * kUnits[nextUnit++].seconds;
        from = end + 1;
    }
    return text.isEmpty() ? std::nullopt : std::optional<int>(AtMostADay(total));
}

// A duration of --in in any of its forms; a bare zero is no time in any unit.
std::optional<int> Duration(const QByteArray& text) {
    // Lets "0" through as a duration of zero, so that Countdown can say it is zero rather than
    // misspelt. Any other bare number, such as "5", goes on and fails for want of a unit.
    if (Number(text) == 0) {
        return 0;
    }
    const std::optional<int> colon = ColonDuration(text);
    return colon ? colon : UnitDuration(text);
}

// The options that end the start at once, with their short forms.
std::optional<CommandLine::Outcome> EndingOption(const QByteArray& name) {
    if (name == "--help" || name == "-h") {
        return CommandLine::Outcome::Help;
    }
    if (name == "--version" || name == "-V") {
        return CommandLine::Outcome::Version;
    }
    return std::nullopt;
}

// The path from the working directory, with empty and "." steps left out. ".." stays for the
// file system to follow, since a step back out of a link is not lexical.
QByteArray AbsolutePath(const QByteArray& path, const QByteArray& workingDirectory) {
    // From "/home/eva", "music//./a.mp3" becomes "/home/eva/music/a.mp3". A working directory of
    // "/" works too, because the doubled slash only makes an empty step.
    const QByteArray full = path.startsWith('/') ? path : workingDirectory + '/' + path;
    QByteArray clean;
    for (const QByteArray& step : full.split('/')) {
        if (!step.isEmpty() && step != ".") {
            clean += '/' + step;
        }
    }
    return clean.isEmpty() ? QByteArrayLiteral("/") : clean;
}

// Reads one command line, in a single Run. The outcome in line_ doubles as the stop sign: Fail or
// an ending option changes it from Run and the loop ends. The argument list is held by reference
// and must outlive the parser.
class Parser {
  public:
    Parser(const QList<QByteArray>& arguments, const QByteArray& workingDirectory)
        : arguments_(arguments), workingDirectory_(workingDirectory) {}

    CommandLine Run() {
        for (next_ = 0; next_ < arguments_.size() && Going();) {
            // The index moves on before Take runs, so an option that needs a value finds it at
            // next_. Since reading stops at the first ending, "--help --x" gives help and "--x
            // --help" an error.
            Take(arguments_[next_++]);
        }
        // Left until the whole line is read, because options may come in any order: "--action stop
        // --at 23:00" is valid.
        if (Going()) {
            CheckTogether();
        }
        return line_;
    }

  private:
    bool Going() const { return line_.outcome == CommandLine::Outcome::Run; }

    void Fail(const QString& error) {
        line_.outcome = CommandLine::Outcome::Error;
        line_.error = error;
    }

    void Take(const QByteArray& argument) {
        // A lone "-" is taken as a file name, and after "--" so is anything else, even a second
        // "--".
        if (filesOnly_ || !argument.startsWith('-') || argument == "-") {
            TakePath(argument);
        } else if (argument == "--") {
            filesOnly_ = true;
            line_.arguments << argument;
        } else {
            line_.arguments << argument;
            // Splits at the first "=" only. "--at=22:30" carries the value "22:30", while "--at="
            // carries an empty one, which is not the same as none and is refused later as a time.
            const qsizetype equals = argument.indexOf('=');
            const QByteArray name = equals < 0 ? argument : argument.left(equals);
            TakeOption(name, equals < 0 ? std::nullopt
                                        : std::optional<QByteArray>(argument.mid(equals + 1)));
        }
    }

    void TakePath(const QByteArray& path) {
        // Without this test an empty argument would resolve to the working directory and add that
        // whole folder.
        if (path.isEmpty()) {
            Fail(QStringLiteral("prázdný argument místo souboru nebo složky"));
            return;
        }
        line_.files << AbsolutePath(path, workingDirectory_);
        // The absolute form is recorded, not the typed one, because a Somnivo that is already
        // running parses these arguments with "/" as its working directory.
        line_.arguments << line_.files.last();
    }

    void TakeOption(const QByteArray& name, const std::optional<QByteArray>& attached) {
        if (const auto ending = EndingOption(name)) {
            // An ending option with a value, as in "--help=x", is an error and does not show the
            // help.
            if (NoValue(name, attached)) {
                line_.outcome = *ending;
            }
        } else if (name == "--at" || name == "--in") {
            if (const auto value = Value(name, attached)) {
                TakeTime(name, *value);
            }
        } else if (name == "--after-playlist") {
            if (NoValue(name, attached)) {
                SetMode(name, SwitchMode::AfterPlayList);
            }
        } else if (name == "--action") {
            if (const auto value = Value(name, attached)) {
                TakeAction(*value);
            }
        } else if (!TakeFlag(name, attached)) {
            Fail(QStringLiteral("neznámá volba %1").arg(Quoted(name)));
        }
    }

    bool TakeFlag(const QByteArray& name, const std::optional<QByteArray>& attached) {
        bool CommandLine::*flag = name == "--cancel"   ? &CommandLine::cancel
                                  : name == "--hidden" ? &CommandLine::hidden
                                  : name == "--play"   ? &CommandLine::play
                                                       : nullptr;
        if (flag && NoValue(name, attached)) {
            line_.*flag = true;
        }
        // Tells whether the name is known, not whether it was accepted. For "--play=x" NoValue has
        // already failed, and returning false would replace its message with "unknown option".
        return flag != nullptr;
    }

    // The option's value: after "=" or the next argument.
    std::optional<QByteArray> Value(const QByteArray& name,
                                    const std::optional<QByteArray>& attached) {
        if (attached) {
            return attached;
        }
        // The next argument is taken whatever it looks like, so in "--at --play" the value is
        // "--play", which then fails as a time. Only the end of the line counts as a missing
        // value.
        if (next_ >= arguments_.size()) {
            Fail(QStringLiteral("volbě %1 chybí hodnota").arg(Quoted(name)));
            return std::nullopt;
        }
        // Recorded here because Take sees only the option itself; without it the copied arguments
        // would lack the value.
        line_.arguments << arguments_[next_];
        return arguments_[next_++];
    }

    bool NoValue(const QByteArray& name, const std::optional<QByteArray>& attached) {
        if (attached) {
            Fail(QStringLiteral("volba %1 nemá hodnotu").arg(Quoted(name)));
        }
        return !attached;
    }

    void TakeTime(const QByteArray& name, const QByteArray& value) {
        const bool atTime = name == "--at";
        const std::optional<int> seconds = atTime ? TimeOfDay(value) : Countdown(value);
        // SetMode comes before the seconds are stored, so a second time option is refused without
        // overwriting the first one's seconds.
        if (seconds && SetMode(name, atTime ? SwitchMode::AtTime : SwitchMode::AfterCountdown)) {
            line_.seconds = *seconds;
        }
    }

    std::optional<int> TimeOfDay(const QByteArray& value) {
        const std::optional<int> seconds = ClockTime(value);
        if (!seconds) {
            Fail(QStringLiteral("%1 není čas ve tvaru HH:MM nebo HH:MM:SS (volba --at)")
                     .arg(Quoted(value)));
        }
        return seconds;
    }

    // The duration of --in, from 1 s to a day; none after its error.
    std::optional<int> Countdown(const QByteArray& value) {
        const std::optional<int> seconds = Duration(value);
        if (!seconds) {
            Fail(NotADuration(value));
        } else if (*seconds == 0) {
            Fail(QStringLiteral("doba %1 je nulová, nastavená akce by se nikdy neprovedla "
                                "(volba --in)")
                     .arg(Quoted(value)));
        } else if (*seconds >= kDay) {
            Fail(
                QStringLiteral("doba %1 není kratší než 24 hodin (volba --in)").arg(Quoted(value)));
        } else {
            NoteDurationLikeFiles(value);
            return seconds;
        }
        return std::nullopt;
    }

    // "--in 1h 30m": what follows looks like the rest of the duration, though it may be a file.
    void NoteDurationLikeFiles(const QByteArray& value) {
        // Only looks ahead: next_ stays put, so these arguments are still read as files
        // afterwards. For "--in 1h 30m" it notes "30m" and the absolute path that such a file
        // would have.
        for (qsizetype i = next_; i < arguments_.size() && UnitDuration(arguments_[i]); ++i) {
            line_.durationParts << arguments_[i];
            line_.durationLikeFiles << AbsolutePath(arguments_[i], workingDirectory_);
        }
        if (!line_.durationParts.isEmpty()) {
            // The value of --in goes in front, giving "1h", "30m", so that MissingPathError can
            // join the parts in the order typed. With nothing noted the list stays empty.
            line_.durationParts.prepend(value);
        }
    }

    // Allows one of --at, --in and --after-playlist per line. The option's name is kept beside the
    // mode because the messages about a repeat or a clash, here and in CheckTogether, quote it.
    bool SetMode(const QByteArray& name, SwitchMode mode) {
        if (line_.mode) {
            Fail(name == modeOption_
                     ? QStringLiteral("volba %1 je uvedena dvakrát").arg(Quoted(name))
                     : Together(modeOption_, name));
            return false;
        }
        modeOption_ = name;
        line_.mode = mode;
        return true;
    }

    void TakeAction(const QByteArray& value) {
        const std::optional<PowerAction> action = PowerActionNamed(value);
        // A repeated option is reported first, even when its second value is also unknown.
        if (line_.action) {
            Fail(QStringLiteral("volba „--action“ je uvedena dvakrát"));
        } else if (!action) {
            Fail(QStringLiteral("neznámá akce %1 (volba --action); platí poweroff, reboot, logout, "
                                "suspend, hibernate a stop")
                     .arg(Quoted(value)));
        } else {
            line_.action = action;
        }
    }

    void CheckTogether() {
        if (line_.cancel && line_.mode) {
            Fail(Together("--cancel", modeOption_));
        } else if (line_.action && !line_.mode) {
            Fail(QStringLiteral(
                "volba „--action“ platí jen spolu s --at, --in nebo --after-playlist"));
        }
    }

    static QString Together(const QByteArray& first, const QByteArray& second) {
        return QStringLiteral("volby %1 a %2 nelze použít spolu")
            .arg(Quoted(first), Quoted(second));
    }

    const QList<QByteArray>& arguments_;
    const QByteArray workingDirectory_;
    // Index of the first argument not yet read; Run and Value both advance it.
    qsizetype next_ = 0;
    bool filesOnly_ = false;
    QByteArray modeOption_;
    CommandLine line_;
};

}  // namespace

bool CommandLine::Empty() const {
    // The seconds and the duration notes are not tested, since they are stored only along with a
    // mode or an error.
    return !mode && !action && !cancel && !hidden && !play && files.isEmpty();
}

CommandLine ParseCommandLine(const QList<QByteArray>& arguments,
                             const QByteArray& workingDirectory) {
    return Parser(arguments, workingDirectory).Run();
}

QString HelpText() {
    // Written by hand apart from the parser, so a change to the options in TakeOption, TakeFlag or
    // EndingOption must be repeated here.
    return QStringLiteral(
        "Použití: somnivo [volby] [soubor nebo složka ...]\n"
        "Vypínač počítače s malým přehrávačem hudby.\n"
        "\n"
        "  --at HH:MM[:SS]    aktivuje vypínač v určený čas\n"
        "  --in DOBA          aktivuje vypínač po uplynutí doby, např. 90s, 45m, 1h30m\n"
        "                     nebo 1:30:00, bez mezer a delší než nula\n"
        "  --after-playlist   aktivuje vypínač po skončení přehrávání\n"
        "  --action AKCE      co udělat: poweroff (vypnout počítač), reboot (restartovat),\n"
        "                     logout (odhlásit uživatele), suspend (úsporný režim),\n"
        "                     hibernate (režim spánku), stop (jen zastavit hudbu);\n"
        "                     bez ní naposledy zvolená akce\n"
        "  --cancel           zastaví vypínač\n"
        "  --hidden           spustí program skrytý v oznamovací oblasti\n"
        "  --play             začne přehrávat: od prvního uvedeného souboru, bez souborů\n"
        "                     seznam skladeb\n"
        "  -h, --help         vypíše tuto nápovědu\n"
        "  -V, --version      vypíše verzi programu\n"
        "\n"
        "Soubory a složky se přidají do seznamu skladeb, jako by byly přetaženy.\n"
        "Běží-li už Somnivo, předá mu toto spuštění volby i soubory a počká na jeho\n"
        "odpověď: skončí s 0, když je provedlo, a s 1 a jeho zprávou, když je odmítlo.\n");
}

QString VersionText() {
    // The macro must be a string literal, as it is joined with its neighbours at compile time.
    return QStringLiteral("Somnivo " SOMNIVO_VERSION "\n");
}

QString ErrorText(const QString& error) {
    return QStringLiteral("somnivo: %1\nNápovědu vypíše „somnivo --help“.\n").arg(error);
}

QString MissingPathError(const CommandLine& line, const QByteArray& path) {
    // The path must be in the absolute form held in the line's files, because the noted paths were
    // made by the same AbsolutePath.
    if (!line.durationLikeFiles.contains(path)) {
        return QStringLiteral("soubor nebo složka %1 neexistuje").arg(Quoted(path));
    }
    const QByteArray apart = line.durationParts.join(' ');
    const QByteArray together = line.durationParts.join();
    // "--in 1h 30m" joins to "1h30m", a duration, so the message suggests that spelling. "--in 30m
    // 1h" joins to "30m1h", which is none, so the general message about the forms is given
    // instead.
    return UnitDuration(together)
               ? QStringLiteral("doba se píše bez mezer: místo %1 napište %2 (volba --in)")
                     .arg(Quoted(apart), Quoted(together))
               : NotADuration(apart);
}
