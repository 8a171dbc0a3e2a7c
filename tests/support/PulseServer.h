#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private PulseAudio server with one null sink for the length of a test. Its socket, state and
// configuration live in a temporary directory, so it runs beside any other server, for any user
// (root included) and without a session bus.
class PulseServer {
  public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool Running() const { return running_; }
    // What libpulse's PULSE_SERVER takes to reach this server.
    QString Address() const { return address_; }
    // What went wrong when it does not run.
    QString Failure() const { return failure_; }
    // Runs pactl against this server; false when it fails. `output` gets its standard output.
    bool Pactl(const QStringList& arguments, QString* output = nullptr) const;
    // The raw volume (65536 is 100 %) of the first channel of the first stream playing into the
    // server, and of the default sink; -1 when there is none.
    int StreamVolume() const;
    int SinkVolume() const;
    // Whether a stream is playing into the server now.
    bool TakesAStream() const;
    // Ends the server at once, as a crash would.
    void Kill();

  private:
    QProcessEnvironment Environment() const;

    QTemporaryDir dir_;
    QProcess server_;
    QString address_;
    QString failure_;
    bool running_ = false;
};
