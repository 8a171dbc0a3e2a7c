# Sourced by the benchmarks that run real programs on a desktop of their own: the checks' desktop
# (a private X server, a window manager, a tray host), and here a session bus, a "system" bus
# where a mock logind answers (so that no action can really fire), a PulseAudio null sink, and
# figures read from /proc.

source "$(dirname "${BASH_SOURCE[0]}")/../tests/desktop/desktop-session.sh"
check=${check:-$(basename "$0")}
mkdir -p -m 700 "$work/run"
export HOME=$work XDG_RUNTIME_DIR=$work/run
unset DESKTOP_SESSION XDG_CURRENT_DESKTOP

# Builds what the benchmark runs, in build/ beside the sources; where builds take turns, under
# the lock file named in SOMNIVO_BUILD_LOCK.
build_targets() {
  local lock=()
  [ -z "${SOMNIVO_BUILD_LOCK:-}" ] || lock=(flock "$SOMNIVO_BUILD_LOCK")
  [ -f build/build.ninja ] ||
    "${lock[@]}" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  "${lock[@]}" cmake --build build -j2 --target "$@" >/dev/null
}

# A session bus, and a second bus standing for the system's with a mock logind on it whose
# calls are logged to $work/logind.log.
start_buses() {
  DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 \
    3>"$work/session.pid")
  DBUS_SYSTEM_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 \
    3>"$work/system.pid")
  pids+=("$(cat "$work/session.pid")" "$(cat "$work/system.pid")")
  export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
  /usr/bin/python3 -m dbusmock --system --template logind -l "$work/logind.log" >/dev/null 2>&1 &
  pids+=($!)
  logind_up() { busctl --address="$DBUS_SYSTEM_BUS_ADDRESS" status org.freedesktop.login1 >/dev/null 2>&1; }
  eventually logind_up || fail "the mock logind did not start"
}

start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=bench" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse" >/dev/null 2>&1 &
  pids+=($!)
  export PULSE_SERVER=unix:$work/pulse
  eventually pactl info >/dev/null 2>&1 || fail "PulseAudio did not start"
}

# Whether a process of the program shows its main window; the tray icon is a small shown window
# of the same name.
shows_window() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$1" --name '^Somnivo$'); do
    xwininfo -id "$window" | awk '/Width:/ {exit !($2 > 64)}' && return 0
  done
  return 1
}

# Fails unless the program run as NAME shows its window or, for a NAME ending in _hidden, does not.
check_window() {  # name, process
  if [[ $1 == *_hidden ]]; then
    ! shows_window "$2" || fail "$1 shows its window"
  else
    eventually shows_window "$2" || fail "$1 shows no window"
  fi
}

# A copy of the program in a folder of its own, as the settings file is written beside it.
copy_somnivo() {
  mkdir -p "$work/$1"
  cp build/somnivo "$work/$1/somnivo"
  echo "$work/$1/somnivo"
}

# Whether a stream of the process reaches the null sink and plays there: a paused (corked)
# stream is there too, but carries nothing.
streams_to_sink() {
  pactl list sink-inputs 2>/dev/null | awk -v pid="\"$1\"" '
    /^Sink Input #/ {corked = ""}
    /^[ \t]*Corked:/ {corked = $2}
    $1 == "application.process.id" && $3 == pid && corked == "no" {found = 1}
    END {exit !found}'
}

# Each thread of a process as "TID NS SWITCHES": nanoseconds on a processor (the kernel's clock
# ticks of 10 ms are too coarse for a program that runs a few milliseconds a minute) and context
# switches, voluntary or not.
thread_counts() {
  local task ns
  for task in /proc/"$1"/task/*; do
    read -r ns _ 2>/dev/null <"$task/schedstat" || continue  # the thread has just ended
    awk -v tid="${task##*/}" -v ns="$ns" '/^(non)?voluntary_ctxt_switches/ {n += $2}
      END {if (NR) print tid, ns, n}' "$task/status" 2>/dev/null || true
  done
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
libraries() { grep -o '/[^ ]*\.so[.0-9]*$' "/proc/$1/maps" | sort -u | wc -l; }

# Watches a process for some seconds and prints "NAME_cpu_percent P" and
# "NAME_wakeups_per_s W"; it must live through them. Counted thread by thread: a thread that
# ends meanwhile takes its whole count with it, which a sum over the process would subtract.
measure() {
  local pid=$1 seconds=$2 name=$3
  thread_counts "$pid" >"$work/threads-before"
  sleep "$seconds"
  thread_counts "$pid" >"$work/threads-after"
  kill -0 "$pid" 2>/dev/null || fail "$name ended while it was measured; nothing was measured"
  awk -v s="$seconds" -v n="$name" '
    FNR == NR {ns[$1] = $2; sw[$1] = $3; next}
    {t += $2 - ns[$1]; w += $3 - sw[$1]}
    END {printf "%s_cpu_percent %.3f\n%s_wakeups_per_s %.2f\n", n, t / 1e9 / s * 100, n, w / s}' \
    "$work/threads-before" "$work/threads-after"
}

# The median of the numbers on standard input, one a line.
median_of() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }

# The value of "NAME value" in a file of figures; of several rounds, their median.
figure() { awk -v n="$1" '$1 == n {print $2}' "$2" | median_of; }

# Runs the commands given once each round, in an order turned by one each round, so that a slow
# stretch of the machine falls on all of them alike.
interleaved() {  # rounds, command...
  local rounds=$1 round i
  shift
  local commands=("$@")
  for round in $(seq "$rounds"); do
    for i in $(seq 0 $((${#commands[@]} - 1))); do
      eval "${commands[$(((i + round) % ${#commands[@]}))]}"
    done
  done
}

ratio() {  # name numerator denominator aim
  awk -v n="$1" -v a="$2" -v b="$3" -v aim="$4" \
    'BEGIN {if (b > 0) printf "%s %.2f (aim: %s)\n", n, a / b, aim; else printf "%s n/a (aim: %s)\n", n, aim}'
}
