/*
 * Reads and sets the volume of the sound server's default sink, converting between its per-channel
 * volumes, a packed left and right pair, and a single level. Each read or write of the wave volume
 * builds its own PulseSession, which connects in its constructor, then looks up the sink, and only
 * with a sink found goes on to use its volume. All these steps share one deadline, fixed when the
 * session is built. The free functions at the end turn a level into a packed pair or back, through
 * whichever Volume they are handed.
 */
#include "platform/Volume.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// A sound server that does not answer within this time counts as no server.
constexpr std::chrono::milliseconds kBound{1500};
constexpr quint32 kFull = 65535;

// The system's level 0..65535 and PulseAudio's volume, whose 100 % is PA_VOLUME_NORM, map
// linearly onto each other; what the server holds above 100 % reads as full.
quint32 ToLevel(pa_volume_t volume) {
    // Adding half the divisor rounds to the nearest level, and 64 bits hold the product. With
    // PA_VOLUME_NORM at 65536, a volume of 32768 gives 32768.
    const quint64 level = (quint64(volume) * kFull + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM;
    return quint32(std::min<quint64>(level, kFull));
}

pa_volume_t FromLevel(quint32 level) {
    // Rounded the same way, so a level of 0..65535 comes back unchanged through ToLevel(); 65535
    // gives exactly PA_VOLUME_NORM.
    return pa_volume_t((quint64(level) * PA_VOLUME_NORM + kFull / 2) / kFull);
}

// The values index the three-element arrays in Pack(), so their order and number must match those.
enum class Side { Left, Right, Middle };

Side SideOf(pa_channel_position_t position) {
    static constexpr pa_channel_position_t left[] = {
        PA_CHANNEL_POSITION_FRONT_LEFT,     PA_CHANNEL_POSITION_REAR_LEFT,
        PA_CHANNEL_POSITION_SIDE_LEFT,      PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER,
        PA_CHANNEL_POSITION_TOP_FRONT_LEFT, PA_CHANNEL_POSITION_TOP_REAR_LEFT,
    };
    static constexpr pa_channel_position_t right[] = {
        PA_CHANNEL_POSITION_FRONT_RIGHT,     PA_CHANNEL_POSITION_REAR_RIGHT,
        PA_CHANNEL_POSITION_SIDE_RIGHT,      PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER,
        PA_CHANNEL_POSITION_TOP_FRONT_RIGHT, PA_CHANNEL_POSITION_TOP_REAR_RIGHT,
    };
    if (std::find(std::begin(left), std::end(left), position) != std::end(left)) {
        return Side::Left;
    }
    if (std::find(std::begin(right), std::end(right), position) != std::end(right)) {
        return Side::Right;
    }
    // Mono, centre and low-frequency channels end here, as does any position in neither table.
    return Side::Middle;
}

// Each side reads as its loudest channel; a sink without a side (mono) reads its middle there.
quint32 Pack(const pa_cvolume& volume, const pa_channel_map& map) {
    pa_volume_t sides[3] = {0, 0, 0};
    bool present[3] = {false, false, false};
    for (int i = 0; i < volume.channels && i < map.channels; ++i) {
        const int side = int(SideOf(map.map[i]));
        sides[side] = std::max(sides[side], volume.values[i]);
        // Tells a silent side from a missing one: a left channel at 0 must read as 0, not take the
        // middle's volume.
        present[side] = true;
    }
    const int middle = int(Side::Middle);
    const pa_volume_t left = present[int(Side::Left)] ? sides[int(Side::Left)] : sides[middle];
    const pa_volume_t right = present[int(Side::Right)] ? sides[int(Side::Right)] : sides[middle];
    // ToLevel() stops at 65535, so the left level cannot spill into the right one's bits.
    return ToLevel(left) | (ToLevel(right) << 16);
}

// Left channels get the left level, right channels the right one, the others the louder.
pa_cvolume Unpack(quint32 packed, const pa_channel_map& map) {
    const pa_volume_t left = FromLevel(packed & 0xFFFF);
    const pa_volume_t right = FromLevel(packed >> 16);
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = map.channels;
    for (int i = 0; i < map.channels; ++i) {
        const Side side = SideOf(map.map[i]);
        // For packed 0x8000FFFF the left channels get full volume, the right ones about half, and
        // a centre channel full.
        volume.values[i] = side == Side::Left    ? left
                           : side == Side::Right ? right
                                                 : std::max(left, right);
    }
    return volume;
}

struct Sink {
    uint32_t index = PA_INVALID_INDEX;
    pa_cvolume volume{};
    pa_channel_map map{};
};

// One connection to the sound server for one call, driven synchronously within kBound.
class PulseSession {
  public:
    PulseSession();
    ~PulseSession();
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    std::optional<Sink> DefaultSink();
    void SetVolume(const Sink& sink, const pa_cvolume& volume);

  private:
    bool Step();
    bool Finish(pa_operation* operation);

    pa_mainloop* loop_;
    pa_context* context_ = nullptr;
    bool ready_ = false;
    // Set before the constructor's body runs, so time spent connecting is taken from the
    // operations that follow.
    const std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + kBound;
};

PulseSession::PulseSession() : loop_(pa_mainloop_new()) {
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "Somnivo");
    // Never start a server of our own: none running means no output.
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return;
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        // Step() runs only while the connection is still being made. If it fails, the state is not
        // yet ready, so ready_ stays false and DefaultSink() finds nothing.
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state) || !Step()) {
            ready_ = state == PA_CONTEXT_READY;
            return;
        }
    }
}

PulseSession::~PulseSession() {
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    // The context works through this loop's API, so it has to be released first.
    pa_mainloop_free(loop_);
}

// One turn of the loop, waiting no longer than what is left of the bound.
bool PulseSession::Step() {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline_ - std::chrono::steady_clock::now());
    // Must return before the loop is prepared: a negative timeout would make the poll wait without
    // limit.
    if (left.count() <= 0) {
        return false;
    }
    return pa_mainloop_prepare(loop_, int(left.count())) >= 0 && pa_mainloop_poll(loop_) >= 0 &&
           pa_mainloop_dispatch(loop_) >= 0;
}

// Takes over the caller's reference to the operation. True means that it stopped running in time,
// not that the server granted it.
bool PulseSession::Finish(pa_operation* operation) {
    if (!operation) {
        return false;
    }
    bool done = true;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (!Step()) {
            // After this the callback no longer runs, which matters because it writes into a local
            // variable of DefaultSink().
            pa_operation_cancel(operation);
            done = false;
            break;
        }
    }
    pa_operation_unref(operation);
    return done;
}

std::optional<Sink> PulseSession::DefaultSink() {
    if (!ready_) {
        return std::nullopt;
    }
    std::optional<Sink> found;
    // Runs inside Step() on the calling thread, so `found` needs no lock. A null info marks the
    // end of the list or an error and leaves `found` as it is.
    const auto onInfo = [](pa_context*, const pa_sink_info* info, int, void* data) {
        if (info) {
            *static_cast<std::optional<Sink>*>(data) =
                Sink{info->index, info->volume, info->channel_map};
        }
    };
    if (!Finish(pa_context_get_sink_info_by_name(context_, "@DEFAULT_SINK@", onInfo, &found))) {
        return std::nullopt;
    }
    return found;
}

void PulseSession::SetVolume(const Sink& sink, const pa_cvolume& volume) {
    // Waits for the operation because the session disconnects soon after, which could otherwise
    // drop the request unsent.
    Finish(pa_context_set_sink_volume_by_index(context_, sink.index, &volume, nullptr, nullptr));
}

}  // namespace

quint32 PulseVolume::WaveVolume() {
    PulseSession session;
    const std::optional<Sink> sink = session.DefaultSink();
    return sink ? Pack(sink->volume, sink->map) : 0;
}

void PulseVolume::SetWaveVolume(quint32 packed) {
    PulseSession session;
    if (const std::optional<Sink> sink = session.DefaultSink()) {
        session.SetVolume(*sink, Unpack(packed, sink->map));
    }
}

// MIDI is synthesized into the default wave output: there is no MIDI output to set.
void PulseVolume::SetMidiVolume(quint32) {}

int ReadWaveVolume(Volume& volume) {
    // Level 128 is packed as 128 * 16843009 and divides back to 128. The right channel alone at
    // full gives 254, the left alone 0.
    return int(volume.WaveVolume() / 16843009u);
}

namespace {
quint32 BothChannels(int level) {
    // 255 * 257 is 65535, so the top level reaches exactly full volume.
    const quint32 w = quint32(level * 257) & 0xFFFF;
    return w | (w << 16);
}
}  // namespace

void SetWaveVolume(Volume& volume, int level) {
    volume.SetWaveVolume(BothChannels(level));
}

void SetMidiVolume(Volume& volume, int level) {
    volume.SetMidiVolume(BothChannels(level));
}
