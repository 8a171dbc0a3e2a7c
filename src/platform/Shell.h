#pragma once

// Starts the system's volume mixer: the first of pavucontrol, pwvucontrol and
// "gnome-control-center sound" that is found on PATH and starts, detached from this program and
// never through a shell. False when none starts.
bool StartMixer();

// The volume mixer as the windows start it; tests replace it.
class Mixer {
  public:
    virtual ~Mixer() = default;

    // True when a mixer started.
    virtual bool Start() = 0;
};

// The system's mixer, found and started as StartMixer() does.
class ShellMixer : public Mixer {
  public:
    bool Start() override;
};
