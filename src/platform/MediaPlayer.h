#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <optional>

#include "platform/Error.h"

struct _GstElement;
struct _GstBus;
struct _GstMessage;

// Where an engine sends sound and pictures.
enum class MediaOutput {
    // The default sound output; video in a window of the media system's own, which shows the
    // first picture as soon as the file is open.
    System,
    // Nothing is heard or shown and no device is held; time passes as in real playing. On the
    // same playbin as System, for tests.
    Null,
    // As Null, on a lighter pipeline that opens files faster, for an engine that mostly opens
    // them (the file check): each stream of sound or pictures goes from its decoder straight to
    // a null sink of its own, with nothing chosen, converted or mixed on the way. MIDI files are
    // parsed but not synthesized, once a synthesizer is known to start here.
    Probe,
};

// The media system itself cannot be used (it does not start, or lacks what every file needs): a
// fact about the computer, not about the file being opened.
class MediaSystemError : public AppError {
  public:
    using AppError::AppError;
};

// The media engine: plays one file at a time over one GStreamer pipeline (see MediaOutput). Times
// are whole milliseconds. Every call runs on the calling thread and returns without running an
// event loop. The end of a file and the loss of the sound output are seen by polling Ended() and
// OutputLost(); an opening begun with BeginOpen() is announced from the event loop.
//
// States: closed, opening, stopped (open, standing still), playing, paused. A failure throws
// AppError; MediaSystemError when the media system cannot be used for any file.
class MediaPlayer : public QObject {
    Q_OBJECT

  public:
    explicit MediaPlayer(MediaOutput output = MediaOutput::System);
    ~MediaPlayer() override;
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // The file the next Open() opens; it stays set after Close(). The path is taken as the file
    // system's bytes (QFile::encodeName); SetNativeFileName() takes them as they are, for names
    // that are not valid UTF-8.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& path);
    QByteArray NativeFileName() const { return nativeFileName_; }
    void SetNativeFileName(const QByteArray& path);

    // Closes what is open, then opens FileName() and waits (a few seconds at most) until it is
    // ready to play. Stopped at 0 afterwards. Throws when the file is missing, not a regular file
    // (a named pipe would block the open), of an unknown type, has no decoder or does not answer
    // in time; nothing is open then.
    void Open();
    // Closes what is open and starts opening FileName(), returning at once: Opened() or
    // OpenFailed() follows from the event loop, within a few seconds. A call while a file is
    // still opening takes its place; the file asked for last is the only one announced. Throws
    // only when the media system cannot be used.
    void BeginOpen();
    bool IsOpening() const { return mode_ == Mode::Opening; }
    // Plays from the current position, going back to the start first when the position is at
    // the length. Returns at once. Throws when nothing is open.
    void Play();
    // Playing pauses, paused plays on; does nothing when stopped. Throws when nothing is open.
    void Pause();
    // Stands still where it is; the file stays open. Throws when nothing is open.
    void Stop();
    // Closes what is open. Never throws.
    void Close() noexcept;
    bool IsOpen() const { return mode_ != Mode::Closed && mode_ != Mode::Opening; }

    // The current place; 0 when nothing is open, the length once the end has been reached (a
    // file that fails while playing counts as ended there). Never throws.
    qint64 Position() noexcept;
    // Moves to `ms` (limited to 0..length) and stands still there, stopped. Throws when nothing
    // is open or the file cannot move there.
    void SetPosition(qint64 ms);
    // The length of the open file; 0 while the media system does not know it yet (an MP3
    // without a length header tells it only after some of it has played). Throws when nothing
    // is open.
    qint64 Length();
    // Whether the open file has played to its end (or failed while playing); a move clears it.
    // Never throws.
    bool Ended() noexcept;
    // Whether the sound output went away while a file was open (the sound server ended); the
    // engine then asks it nothing more until the file is closed. Never throws.
    bool OutputLost() noexcept;
    // Why the last opening failed or the output was lost, for the user; empty when neither.
    const QString& LastFailure() const { return failure_; }

    // The volume of the engine's own sound stream, apart from the system's volume: 0 silent, 1
    // as the file is (the sound server may hold it higher). It goes with the engine from file
    // to file. Never throws.
    double StreamVolume() noexcept;
    void SetStreamVolume(double volume) noexcept;

  Q_SIGNALS:
    // The file BeginOpen() asked for last stands open at 0, stopped.
    void Opened();
    // It could not be opened: `text` says why. With `outputLost` the fault is the sound output's,
    // not the file's: no file would open now.
    void OpenFailed(const QString& text, bool outputLost);

  private:
    enum class Mode { Closed, Opening, Stopped, Playing, Paused };

    void StartPreroll();
    void SettleOpening();
    void FinishOpening();
    void FailOpening();
    void WakeFromBus();
    // Hears the bus in the threads that post to it.
    struct BusWakeUp;
    QString CloseFailedOpening(bool& lost);
    void RequireRegularFile();
    void RequireOpen() const;
    QString FailureText(const QString& what) const;
    void ResetStreamState();
    void SetState(int state);
    void SeekTo(qint64 ms);
    bool WaitForAsyncDone();
    qint64 KnownLength();
    void ForgetLength();
    qint64 QueryPosition();

    void PollBus();
    void Dispatch(_GstMessage* message);
    void OnError(_GstMessage* message);
    void OnEndOfStream(_GstMessage* message);
    void OnAsyncDone(_GstMessage* message);
    void OnElement(_GstMessage* message);
    void OnDurationChanged(_GstMessage* message);

    void MakePipeline();
    bool HasStreamVolume() const;

    MediaOutput output_;
    _GstElement* pipeline_ = nullptr;
    // Takes the file's URI: the playbin itself, or the decoder of the probe pipeline.
    _GstElement* uriElement_ = nullptr;
    _GstBus* bus_ = nullptr;
    QString fileName_;
    QByteArray nativeFileName_;
    Mode mode_ = Mode::Closed;

    // What the bus has told since the last open or seek.
    bool ended_ = false;
    bool asyncDone_ = false;
    QString error_;
    QString missingPlugins_;

    qint64 lastPosition_ = 0;
    qint64 lastLength_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lengthAskedAt_;
    // Kept until there is a stream to give it to.
    double streamVolume_ = 1;

    bool outputLost_ = false;
    QString failure_;
    // A newer BeginOpen() came while a file was opening.
    bool reopen_ = false;
    QTimer openBound_;
    // A wake-up from the bus is on its way to the event loop.
    std::atomic<bool> wakePosted_{false};
};
