#pragma once

#include <QtGlobal>

// The system's output volume. A volume is packed as the system keeps it: the left channel in the
// low 16 bits, the right channel in the high 16 bits, each 0 (silent) to 65535 (full).
class Volume {
  public:
    virtual ~Volume() = default;

    // The volume of the default wave output; 0 when there is none.
    virtual quint32 WaveVolume() = 0;
    // Sets the default wave output; does nothing, silently, when there is none.
    virtual void SetWaveVolume(quint32 packed) = 0;
    // Sets the default MIDI output; does nothing, silently, when there is none.
    virtual void SetMidiVolume(quint32 packed) = 0;
};

// The default sink of the PulseAudio server (or PipeWire's Pulse server) that libpulse finds
// ($PULSE_SERVER, else the user's own). Each call connects, does its work and disconnects, all
// within a short bound, which the caller waits out when the server hangs: the program calls it
// through a VolumeWorker, off the main thread. No server is the same as no output. MIDI is
// synthesized into the same sink, so there is no MIDI output of its own and SetMidiVolume() does
// nothing.
class PulseVolume : public Volume {
  public:
    quint32 WaveVolume() override;
    void SetWaveVolume(quint32 packed) override;
    void SetMidiVolume(quint32 packed) override;
};

// The player's volume level 0..255 of the default wave output: the packed volume divided by
// 65537 × 257, so equal channels at level × 257 give the level; the right channel weighs most.
int ReadWaveVolume(Volume& volume);
// Set both channels of the default wave, respectively MIDI, output to `level` × 257 (taken to
// 16 bits; `level` is 0..255).
void SetWaveVolume(Volume& volume, int level);
void SetMidiVolume(Volume& volume, int level);
