#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Notifications.h"
#include "platform/Power.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/Volume.h"
#include "playlist/TrackPlayer.h"
#include "scheduler/ActionWarning.h"

// A clock the test sets by hand.
class FakeClock : public Clock {
  public:
    double TimeOfDay() const override { return timeOfDay; }
    double Today() const override { return today; }

    // Sets the time of day from hours, minutes, seconds and milliseconds.
    void Set(int h, int m, int s, int ms = 0) {
        timeOfDay = (((h * 60 + m) * 60 + s) * 1000 + ms) / 86400000.0;
    }
    void Advance(int ms) {
        timeOfDay += ms / 86400000.0;
        if (timeOfDay >= 1) {
            timeOfDay -= 1;
            today += 1;
        }
    }

    double timeOfDay = 0.5;
    double today = 46000;
};

// Dialogs that record what would have been shown and answer file dialogs from queues.
class RecordingDialogs : public Dialogs {
  public:
    void ShowMessage(QWidget*, const QString& text) override { messages << text; }
    void ShowError(QWidget*, const QString& text) override { errors << text; }
    bool Ask(QWidget*, const QString& text) override {
        questions << text;
        return answers.isEmpty() || answers.takeFirst();
    }
    QStringList GetOpenFileNames(QWidget*, const QString& filter) override {
        filters << filter;
        return openFiles;
    }
    QString GetSaveFileName(QWidget*, const QString& filter) override {
        filters << filter;
        return saveFile;
    }
    QString GetExistingDirectory(QWidget*, const QString& caption) override {
        filters << QStringLiteral("<folder>");
        captions << caption;
        return directory;
    }
    QStringList captions;

    QStringList messages;
    QStringList errors;
    QStringList questions;
    // The answers to the next questions, in turn; "Ano" once none is left.
    QList<bool> answers;
    QStringList filters;
    QStringList openFiles;
    QString saveFile;
    QString directory;
};

// A desktop that records the addresses handed to it and answers with `result`.
class RecordingDesktop : public Desktop {
  public:
    void OpenUrl(const QUrl& url, Failed failed) override {
        urls << url;
        if (!result && failed) {
            failed();
        }
    }

    QList<QUrl> urls;
    bool result = true;
};

// Power that records its requests, with the time of day on `clock` when one is given, and
// answers at once: with `outcome` to requests, with `check` to checks. The idle locks it hands
// out are in `locks` while they live.
class RecordingPower : public Power {
  public:
    void Request(PowerRequest request, bool interactive, Done done) override {
        calls << NameOf(request);
        interactives << interactive;
        locksAtRequests << locks.size();
        if (clock != nullptr) {
            times << QTime::fromMSecsSinceStartOfDay(
                         static_cast<int>(std::llround(clock->TimeOfDay() * 86400000.0)))
                         .toString(QStringLiteral("HH:mm:ss.zzz"));
        }
        done(outcome);
    }
    void Check(PowerRequest request, Checked checked) override {
        checks << NameOf(request);
        if (deferChecks) {
            pendingChecks << checked;
        } else {
            checked(check);
        }
    }
    std::unique_ptr<PowerLock> InhibitIdle(const QString& why) override {
        return std::make_unique<Lock>(locks, why);
    }

    static QString NameOf(PowerRequest request) {
        const char* names[] = {"PowerOff", "Reboot", "LogOff", "Suspend", "Hibernate"};
        return QString::fromLatin1(names[static_cast<int>(request)]);
    }

    const Clock* clock = nullptr;
    QStringList calls;
    QList<bool> interactives;
    QStringList times;
    QStringList checks;
    QStringList locks;
    QList<qsizetype> locksAtRequests;
    PowerOutcome outcome;
    PowerCheck check = PowerCheck::Yes;
    // Checks wait for the test to answer them.
    bool deferChecks = false;
    QList<Checked> pendingChecks;

  private:
    class Lock : public PowerLock {
      public:
        Lock(QStringList& locks, QString why) : locks_(locks), why_(std::move(why)) {
            locks_ << why_;
        }
        ~Lock() override { locks_.removeOne(why_); }

      private:
        QStringList& locks_;
        QString why_;
    };
};

// Notifications that record what they were asked to show and close. Each new one gets the next
// id; with no `server`, or a server without `actions` for a notice that has some, none is shown
// and the answer is 0.
class RecordingNotifications : public Notifications {
  public:
    struct Sent {
        uint replaces;
        Notice notice;
        uint id;
    };
    void Notify(uint replaces, const Notice& notice, Shown shown) override {
        const bool shows = server && (actions || notice.actions.isEmpty());
        const uint id = !shows ? 0 : replaces != 0 ? replaces : nextId++;
        sent << Sent{replaces, notice, id};
        if (deferred) {
            pending << [shown, id] { shown(id); };
        } else {
            shown(id);
        }
    }
    void AnswerPending() {
        const QList<std::function<void()>> answers = std::exchange(pending, {});
        for (const auto& answer : answers) {
            answer();
        }
    }
    void Close(uint id) override { closed << id; }
    void Invoke(uint id, const QString& key) { Q_EMIT ActionInvoked(id, key); }
    // The server leaves the bus, or a server comes, showing actions or not.
    void Leave() {
        server = false;
        Q_EMIT ServerLeft();
    }
    void Arrive(bool withActions) {
        server = true;
        actions = withActions;
        Q_EMIT ServerArrived();
    }
    QStringList Bodies() const {
        QStringList bodies;
        for (const Sent& s : sent) {
            bodies << s.notice.body;
        }
        return bodies;
    }

    bool server = true;
    bool actions = true;
    uint nextId = 1;
    // Answers wait for AnswerPending().
    bool deferred = false;
    QList<std::function<void()>> pending;
    QList<Sent> sent;
    QList<uint> closed;
};

// A volume the test sets, recording what is written.
class FakeVolume : public Volume {
  public:
    quint32 WaveVolume() override { return wave; }
    void SetWaveVolume(quint32 packed) override { waveWrites << packed; }
    void SetMidiVolume(quint32 packed) override { midiWrites << packed; }

    quint32 wave = 0;
    QList<quint32> waveWrites;
    QList<quint32> midiWrites;
};

// A computer with fixed facts.
class FakeSystemInfo : public SystemInfo {
  public:
    quint64 TotalMemory() const override { return memory; }
    quint64 ProcessorTicks(int ms) const override {
        measuredMs = ms;
        return ticks;
    }
    ScreenFacts Screen() const override { return screen; }
    QString ExecutablePath() const override { return executable; }
    QDateTime FileModified(const QString& path) const override {
        return path == executable ? modified : QDateTime();
    }

    quint64 memory = 536870912;
    quint64 ticks = 1200000000;
    ScreenFacts screen{.width = 1280, .height = 1000, .bitsPerPixel = 32, .planes = 1, .dpi = 96};
    QString executable = QStringLiteral("/opt/a&b #c/somnivo");
    QDateTime modified{QDate(2024, 3, 5), QTime(7, 8, 9)};
    mutable int measuredMs = 0;
};

// A mixer that counts its starts and answers with `result`.
class RecordingMixer : public Mixer {
  public:
    bool Start() override {
        ++starts;
        return result;
    }

    int starts = 0;
    bool result = true;
};

// A double for every service, handed to a window as one.
struct FakeServices {
    FakeServices() { power.clock = &clock; }
    Services AllServices() {
        return {clock, dialogs, power, volume, desktop, system, mixer, notifications};
    }
    // The same doubles but for the dialogs and the desktop.
    Services With(Dialogs& otherDialogs, Desktop& otherDesktop) {
        return {clock, otherDialogs, power, volume, otherDesktop, system, mixer, notifications};
    }

    FakeClock clock;
    RecordingDialogs dialogs;
    RecordingPower power;
    RecordingNotifications notifications;
    FakeVolume volume;
    RecordingDesktop desktop;
    FakeSystemInfo system;
    RecordingMixer mixer;
};

// A player that was given no file: there is nothing of it to look at, and like an engine without
// a file it cannot open one again. It steps through no list.
class IdlePlayer : public TrackPlayer {
  public:
    QByteArray PlayerFile() const override { return {}; }
    bool LookAtPlayingFile(const QByteArray&, const std::function<void()>&) override {
        return false;
    }
    void ReopenPlayingFile() override { throw AppError(QStringLiteral("No file to open")); }
    void AdvanceToNextTrack() override {}
    void StepToPreviousTrack() override {}
};

// The program's own warning window, recording what it shows.
class FakeWarningWindow : public WarningWindow {
  public:
    void ShowWarning(const QString& shownText, const QString& label) override {
        shown = true;
        text = shownText;
        postponeLabel = label;
    }
    void HideWarning() override { shown = false; }
    // The user closes it with the window manager.
    void CloseByUser() {
        shown = false;
        OnDismiss();
    }

    bool shown = false;
    QString text;
    QString postponeLabel;
};
