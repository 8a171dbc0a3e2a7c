#include "platform/MediaPlayer.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "platform/Error.h"
#include "platform/MediaPipelines.h"
#include "platform/ShownText.h"

namespace {

// How long opening or moving may take before the file counts as not answering.
constexpr std::chrono::seconds kAnswerBound{5};
constexpr GstClockTime kAnswerBoundNs = GST_SECOND * 5;

struct GFreeDeleter {
    void operator()(gchar* p) const { g_free(p); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

void InitGStreamer() {
    static const QString failure = [] {
        GError* error = nullptr;
        if (gst_init_check(nullptr, nullptr, &error)) {
            return QString();
        }
        const QString text = QString::fromUtf8(error ? error->message : "unknown error");
        g_clear_error(&error);
        return text;
    }();
    if (!failure.isEmpty()) {
        throw MediaSystemError(QStringLiteral("The media system is not usable: %1").arg(failure));
    }
}

// The playbin's own bound.
constexpr double kMaxStreamVolume = 10;

qint64 NsToMs(gint64 ns) {
    return ns / GST_MSECOND;
}

// Handling a message may make an element post another (a sink whose sound server is gone posts
// an error at every question): one poll takes at most this many, and the next poll goes on.
constexpr int kMessagesPerPoll = 64;
constexpr std::chrono::seconds kLengthHeld{1};

// Whether the element sends sound to a device or a sound server.
bool IsAudioSink(GstObject* object) {
    if (!GST_IS_ELEMENT(object)) {
        return false;
    }
    GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(object));
    const gchar* klass =
        factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    return klass && strstr(klass, "Sink") && strstr(klass, "Audio");
}

QString OutputLostText(const QString& reason) {
    return QStringLiteral("Zvukový výstup není k dispozici (%1). Přehrávání bylo zastaveno.")
        .arg(reason);
}

}  // namespace

MediaPlayer::MediaPlayer(MediaOutput output) : output_(output) {
    openBound_.setSingleShot(true);
    openBound_.setInterval(kAnswerBound);
    connect(&openBound_, &QTimer::timeout, this, &MediaPlayer::SettleOpening);
}

MediaPlayer::~MediaPlayer() {
    if (pipeline_ == nullptr) {
        return;
    }
    // Stopped first: no streaming thread is left to call the handler once it is taken away.
    Close();
    gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
    gst_object_unref(bus_);
    gst_object_unref(pipeline_);
}

// Runs in whichever thread posts: only the messages that end an opening wake the event loop,
// once however many come before it runs. The messages stay on the bus for the poll.
struct MediaPlayer::BusWakeUp {
    static GstBusSyncReply Handle(GstBus*, GstMessage* message, gpointer data) {
        auto* self = static_cast<MediaPlayer*>(data);
        const auto type = GST_MESSAGE_TYPE(message);
        const bool ending = type == GST_MESSAGE_ASYNC_DONE || type == GST_MESSAGE_ERROR;
        if (ending && !self->wakePosted_.exchange(true)) {
            QMetaObject::invokeMethod(self, &MediaPlayer::WakeFromBus, Qt::QueuedConnection);
        }
        return GST_BUS_PASS;
    }
};

// The media system is started and the pipeline made at the first open, not at start-up, where
// they would cost the program a good part of its start.
void MediaPlayer::MakePipeline() {
    if (pipeline_ != nullptr) {
        return;
    }
    InitGStreamer();
    const MediaPipeline made = MakeMediaPipeline(output_);
    pipeline_ = made.pipeline;
    uriElement_ = made.uriElement;
    bus_ = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus_, &BusWakeUp::Handle, this, nullptr);
    if (streamVolume_ != 1) {
        SetStreamVolume(streamVolume_);
    }
}

// Only the playbin has a volume: the probe pipeline plays nothing anybody hears.
bool MediaPlayer::HasStreamVolume() const {
    return pipeline_ != nullptr && output_ != MediaOutput::Probe;
}

double MediaPlayer::StreamVolume() noexcept {
    if (HasStreamVolume()) {
        // The sound server's own value: the user may have moved the stream in a mixer.
        g_object_get(pipeline_, "volume", &streamVolume_, nullptr);
    }
    return streamVolume_;
}

void MediaPlayer::SetStreamVolume(double volume) noexcept {
    streamVolume_ = std::clamp(volume, 0.0, kMaxStreamVolume);
    if (HasStreamVolume()) {
        g_object_set(pipeline_, "volume", streamVolume_, nullptr);
    }
}

void MediaPlayer::SetFileName(const QString& path) {
    fileName_ = path;
    nativeFileName_ = QFile::encodeName(path);
}

void MediaPlayer::SetNativeFileName(const QByteArray& path) {
    nativeFileName_ = path;
    fileName_ = DecodeText(path);
}

void MediaPlayer::Open() {
    MakePipeline();
    Close();
    if (nativeFileName_.isEmpty()) {
        throw AppError(QStringLiteral("No file name to open"));
    }
    try {
        RequireRegularFile();
        StartPreroll();
        if (!asyncDone_ && error_.isEmpty()) {
            WaitForAsyncDone();
        }
        if (!asyncDone_ || !error_.isEmpty()) {
            throw AppError(error_);
        }
        FinishOpening();
    } catch (const AppError&) {
        bool lost = false;
        const QString text = CloseFailedOpening(lost);
        if (lost) {
            throw MediaSystemError(text);
        }
        throw AppError(text);
    }
}

// Closes after a failed opening and says why; `lost` when the sound output was at fault.
QString MediaPlayer::CloseFailedOpening(bool& lost) {
    lost = outputLost_;
    const QString text = lost ? OutputLostText(error_) : FailureText(QStringLiteral("Cannot open"));
    Close();
    failure_ = text;
    return text;
}

void MediaPlayer::BeginOpen() {
    MakePipeline();
    if (mode_ == Mode::Opening) {
        reopen_ = true;  // the file opening now is no longer wanted once it has settled
        return;
    }
    Close();
    mode_ = Mode::Opening;
    openBound_.start();
    try {
        RequireRegularFile();
        StartPreroll();
    } catch (const AppError&) {
        // error_ says why; the failure is announced as any other
    }
    if (asyncDone_ || !error_.isEmpty()) {
        QMetaObject::invokeMethod(this, &MediaPlayer::SettleOpening, Qt::QueuedConnection);
    }
}

// Sets the file and lets the pipeline fill up; asyncDone_ or error_ tells when it has.
void MediaPlayer::StartPreroll() {
    GError* error = nullptr;
    const GText absolute(g_canonicalize_filename(nativeFileName_.constData(), nullptr));
    const GText uri(g_filename_to_uri(absolute.get(), nullptr, &error));
    ResetStreamState();
    if (!uri) {
        error_ = QString::fromUtf8(error->message);
        g_clear_error(&error);
        throw AppError(error_);
    }
    g_object_set(uriElement_, "uri", uri.get(), nullptr);
    const GstStateChangeReturn result = gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    if (result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL) {
        asyncDone_ = true;
    } else if (result == GST_STATE_CHANGE_FAILURE) {
        PollBus();  // the reason was posted while the state changed
        if (error_.isEmpty()) {
            error_ = QStringLiteral("the media system refused the file");
        }
    }
}

// The opening's end: the pipeline filled up, failed, or the bound ran out.
void MediaPlayer::SettleOpening() {
    if (mode_ != Mode::Opening) {
        return;
    }
    PollBus();
    const bool settled = asyncDone_ || !error_.isEmpty() || !openBound_.isActive();
    if (!settled) {
        return;
    }
    openBound_.stop();
    if (reopen_) {
        reopen_ = false;
        mode_ = Mode::Closed;
        BeginOpen();
        return;
    }
    if (!asyncDone_ || !error_.isEmpty()) {
        FailOpening();
        return;
    }
    try {
        FinishOpening();
    } catch (const AppError&) {
        FailOpening();
        return;
    }
    Q_EMIT Opened();
}

void MediaPlayer::FailOpening() {
    bool lost = false;
    const QString text = CloseFailedOpening(lost);
    Q_EMIT OpenFailed(text, lost);
}

void MediaPlayer::FinishOpening() {
    mode_ = Mode::Stopped;
    failure_.clear();
    // MPEG program streams count their time from their first frame until they are moved;
    // moving to the start makes them count from 0 like every other file.
    if (QueryPosition() != 0) {
        SeekTo(0);
    }
    KnownLength();
}

void MediaPlayer::WakeFromBus() {
    wakePosted_ = false;
    SettleOpening();
}

// The media system's file source blocks in its open on a named pipe without a writer, on the
// calling thread and beyond any bound. A missing file is left to the media system to report.
void MediaPlayer::RequireRegularFile() {
    if (nativeFileName_.isEmpty()) {
        error_ = QStringLiteral("no file name");
        throw AppError(error_);
    }
    struct stat status {};
    if (::stat(nativeFileName_.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error_ = QStringLiteral("not a regular file");
        throw AppError(error_);
    }
}

void MediaPlayer::Play() {
    RequireOpen();
    PollBus();
    const qint64 length = KnownLength();
    if (ended_ || (length > 0 && QueryPosition() >= length)) {
        SeekTo(0);
    }
    SetState(GST_STATE_PLAYING);
    mode_ = Mode::Playing;
}

void MediaPlayer::Pause() {
    RequireOpen();
    if (mode_ == Mode::Playing) {
        SetState(GST_STATE_PAUSED);
        mode_ = Mode::Paused;
    } else if (mode_ == Mode::Paused) {
        SetState(GST_STATE_PLAYING);
        mode_ = Mode::Playing;
    }
}

void MediaPlayer::Stop() {
    RequireOpen();
    if (mode_ != Mode::Stopped) {
        SetState(GST_STATE_PAUSED);
        mode_ = Mode::Stopped;
    }
}

void MediaPlayer::Close() noexcept {
    openBound_.stop();
    reopen_ = false;
    if (pipeline_ == nullptr) {
        return;
    }
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    ClearMediaPipeline({pipeline_, uriElement_});
    // Whatever the closed file still had to say is of no interest any more.
    while (GstMessage* message = gst_bus_pop(bus_)) {
        gst_message_unref(message);
    }
    ResetStreamState();
    mode_ = Mode::Closed;
}

qint64 MediaPlayer::Position() noexcept {
    if (!IsOpen()) {
        return 0;
    }
    PollBus();
    if (outputLost_) {
        return lastPosition_;  // a sink without its server answers every question with an error
    }
    const qint64 length = KnownLength();
    if (ended_) {
        return length;
    }
    const qint64 position = QueryPosition();
    return length > 0 ? std::min(position, length) : position;
}

void MediaPlayer::SetPosition(qint64 ms) {
    RequireOpen();
    PollBus();
    const qint64 length = KnownLength();
    SeekTo(std::clamp<qint64>(ms, 0, length > 0 ? length : std::max<qint64>(ms, 0)));
}

qint64 MediaPlayer::Length() {
    RequireOpen();
    PollBus();
    return KnownLength();
}

bool MediaPlayer::Ended() noexcept {
    if (!IsOpen()) {
        return false;
    }
    PollBus();
    return ended_;
}

bool MediaPlayer::OutputLost() noexcept {
    if (!IsOpen()) {
        return false;
    }
    PollBus();
    return outputLost_;
}

void MediaPlayer::RequireOpen() const {
    if (!IsOpen()) {
        throw AppError(QStringLiteral("No media file is open"));
    }
}

QString MediaPlayer::FailureText(const QString& what) const {
    QString reason = error_;
    if (reason.isEmpty()) {
        reason = QStringLiteral("the media system did not answer within %1 seconds")
                     .arg(std::chrono::seconds(kAnswerBound).count());
    }
    if (!missingPlugins_.isEmpty()) {
        reason += QStringLiteral(" No plug-in is installed for: %1.").arg(missingPlugins_);
    }
    return QStringLiteral("%1 %2: %3").arg(what, fileName_, reason);
}

void MediaPlayer::ResetStreamState() {
    ended_ = false;
    asyncDone_ = false;
    outputLost_ = false;
    error_.clear();
    missingPlugins_.clear();
    lastPosition_ = 0;
    lastLength_ = 0;
    ForgetLength();
}

void MediaPlayer::SetState(int state) {
    if (gst_element_set_state(pipeline_, static_cast<GstState>(state)) ==
        GST_STATE_CHANGE_FAILURE) {
        PollBus();
        throw AppError(FailureText(QStringLiteral("Cannot play")));
    }
}

// A flushing seek makes the pipeline fill up again before it can go on; that is waited for here,
// so that the next operation finds it settled.
void MediaPlayer::SeekTo(qint64 ms) {
    if (mode_ == Mode::Playing) {
        SetState(GST_STATE_PAUSED);
    }
    mode_ = Mode::Stopped;
    gst_element_get_state(pipeline_, nullptr, nullptr, kAnswerBoundNs);
    PollBus();
    asyncDone_ = false;
    error_.clear();
    const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, flags, ms * GST_MSECOND)) {
        error_ = QStringLiteral("the file cannot be moved in");
        throw AppError(FailureText(QStringLiteral("Cannot move to %1 ms in").arg(ms)));
    }
    if (!WaitForAsyncDone()) {
        throw AppError(FailureText(QStringLiteral("Cannot move to %1 ms in").arg(ms)));
    }
    ended_ = false;
    lastPosition_ = ms;
}

bool MediaPlayer::WaitForAsyncDone() {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerBound;
    while (!asyncDone_ && error_.isEmpty()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        if (GstMessage* message = gst_bus_timed_pop(bus_, left.count())) {
            Dispatch(message);
            gst_message_unref(message);
        }
    }
    return error_.isEmpty();
}

// A query travels the whole pipeline, and the length is asked for several times a second. The
// media system tells of a new estimate on the bus; the length is asked again then, and at least
// once a second for any element that does not tell.
qint64 MediaPlayer::KnownLength() {
    const auto now = std::chrono::steady_clock::now();
    if (lastLength_ > 0 && lengthAskedAt_ && now - *lengthAskedAt_ < kLengthHeld) {
        return lastLength_;
    }
    gint64 ns = 0;
    if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &ns) && ns >= 0) {
        lastLength_ = NsToMs(ns);
        lengthAskedAt_ = now;
    }
    return lastLength_;
}

void MediaPlayer::ForgetLength() {
    lengthAskedAt_.reset();
}

qint64 MediaPlayer::QueryPosition() {
    gint64 ns = 0;
    if (gst_element_query_position(pipeline_, GST_FORMAT_TIME, &ns) && ns >= 0) {
        lastPosition_ = NsToMs(ns);
    }
    return lastPosition_;
}

void MediaPlayer::PollBus() {
    for (int taken = 0; taken < kMessagesPerPoll; ++taken) {
        GstMessage* message = gst_bus_pop(bus_);
        if (message == nullptr) {
            return;
        }
        Dispatch(message);
        gst_message_unref(message);
    }
}

void MediaPlayer::Dispatch(GstMessage* message) {
    struct Handler {
        GstMessageType type;
        void (MediaPlayer::*handle)(GstMessage*);
    };
    static constexpr Handler handlers[] = {
        {GST_MESSAGE_ERROR, &MediaPlayer::OnError},
        {GST_MESSAGE_EOS, &MediaPlayer::OnEndOfStream},
        {GST_MESSAGE_ASYNC_DONE, &MediaPlayer::OnAsyncDone},
        {GST_MESSAGE_ELEMENT, &MediaPlayer::OnElement},
        {GST_MESSAGE_DURATION_CHANGED, &MediaPlayer::OnDurationChanged},
    };
    for (const Handler& handler : handlers) {
        if (GST_MESSAGE_TYPE(message) == handler.type) {
            (this->*handler.handle)(message);
        }
    }
}

// An error stops the stream: while opening it is the reason of the failure; while playing the
// file counts as played to its end, so that whoever follows the position goes on.
void MediaPlayer::OnError(GstMessage* message) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    if (error_.isEmpty()) {
        error_ = QString::fromUtf8(error ? error->message : "unknown error");
    }
    g_clear_error(&error);
    if (IsAudioSink(GST_MESSAGE_SRC(message))) {
        // Not the file's fault, and asking the sink where it is would only make it post again.
        outputLost_ = true;
        failure_ = OutputLostText(error_);
        return;
    }
    if (mode_ != Mode::Closed) {
        OnEndOfStream(message);
    }
}

void MediaPlayer::OnEndOfStream(GstMessage*) {
    ended_ = true;
    ForgetLength();
    const qint64 position = QueryPosition();
    if (KnownLength() <= 0) {
        lastLength_ = position;
    }
}

void MediaPlayer::OnAsyncDone(GstMessage* message) {
    if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline_)) {
        asyncDone_ = true;
    }
}

// The media system has learnt the length (or a better estimate of it) while playing.
void MediaPlayer::OnDurationChanged(GstMessage*) {
    ForgetLength();
    if (mode_ != Mode::Closed) {
        KnownLength();
    }
}

// Decoders that are not installed are named by a "missing-plugin" message before the error.
void MediaPlayer::OnElement(GstMessage* message) {
    if (!gst_message_has_name(message, "missing-plugin")) {
        return;
    }
    const GstStructure* details = gst_message_get_structure(message);
    const char* name = gst_structure_get_string(details, "name");
    GText caps;
    if (!name) {
        const GValue* detail = gst_structure_get_value(details, "detail");
        caps.reset(detail ? gst_value_serialize(detail) : nullptr);
        name = caps ? caps.get() : "an unknown format";
    }
    if (!missingPlugins_.isEmpty()) {
        missingPlugins_ += QStringLiteral(", ");
    }
    missingPlugins_ += QString::fromUtf8(name);
}
