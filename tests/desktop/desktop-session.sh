# Sourced by the checks that drive the real program on a private X server with a window
# manager. Gives a work folder that is removed at the end, the peers' cleanup, and helpers to
# start the desktop and the program.

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Fails the check with a message on standard error.
fail() {
  echo "$check: $*" >&2
  [ -s "$work/log" ] && cat "$work/log" >&2
  exit 1
}

need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
  done
}

# Waits up to five seconds for a command to succeed.
eventually() {
  for _ in $(seq 50); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Xvfb with openbox on it, its screen 1024x768x24 unless one is given; DISPLAY and the
# program's environment point there.
start_desktop() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  eventually test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  unset DBUS_SESSION_BUS_ADDRESS PULSE_SERVER WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  # Now and then openbox does not come up on a busy machine; a second start does.
  local try
  for try in 1 2; do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    pids+=($!)
    eventually wm_running && return 0
    kill "${pids[-1]}" 2>/dev/null || true
  done
  cat "$work/openbox.log" >&2
  fail "openbox did not start"
}

start_tray_host() {
  trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
  pids+=($!)
  eventually xdotool search --class trayer >/dev/null || fail "trayer did not start"
}

# Starts a copy of the program, so that the settings written beside it stay in the work
# folder, and sets `somnivo` to its process and `main` to its main window.
start_somnivo() {
  cp "$1" "$work/somnivo"
  "$work/somnivo" >"$work/log" 2>&1 &
  somnivo=$!
  pids+=("$somnivo")
  found_main() { main=$(xdotool search --onlyvisible --name '^Somnivo$' 2>/dev/null | head -1); [ -n "$main" ]; }
  eventually found_main || fail "no main window"
}

# How many windows of the program are shown; an open menu is one of them.
shown_windows() { xdotool search --onlyvisible --class somnivo 2>/dev/null | wc -l; }

# Clicks at a place in a window, given from its top left corner.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click "${4:-1}"
}
