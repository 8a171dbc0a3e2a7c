#pragma once

// Starts the system's volume mixer: the first of pavucontrol, pwvucontrol and
// "gnome-control-center sound" that is found on PATH and starts, detached from this program and
// never through a shell. False when none starts.
bool StartMixer();
