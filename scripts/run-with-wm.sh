#!/usr/bin/env bash
# Runs one program on a virtual X server of its own with the openbox window
# manager, for the tests where window placement, frames and activation need
# a real window manager, and for `make run` and `make demo` without a
# desktop. The server takes a free display number (tests run in parallel) and
# lets in only the clients that hold its cookie (XAUTHORITY, exported); the
# program starts once the window manager runs, and the server and the window
# manager go away with it, also when it fails or is stopped.
#
# usage: run-with-wm.sh PROGRAM [ARGUMENTS...]
#
# The window manager keeps margins at the screen's edges, as a panel would,
# so that the screen's available area is smaller than the screen.
set -uo pipefail

case ${1:-} in
-h | --help)
  echo "usage: $0 PROGRAM [ARGUMENTS...]"
  echo "Runs PROGRAM on a virtual X server of its own with openbox, and ends both with it."
  exit 0
  ;;
esac
if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi

# Seconds to wait for the server and the window manager to come up.
deadline=${MOX_WM_DEADLINE:-30}
screen_size=${MOX_WM_SCREEN:-1280x1024x24}

for tool in Xvfb openbox xprop xauth mcookie; do
  if ! command -v "$tool" >/dev/null; then
    echo "run-with-wm: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

# A test's own temporary folder may not be made yet (tests/common/isolatedhome.h).
[ -z "${TMPDIR:-}" ] || mkdir -p "$TMPDIR"
work=$(mktemp -d "${TMPDIR:-/tmp}/mox-wm.XXXXXX") || exit 1
xvfb_pid=""
wm_pid=""
program_pid=""

# Whether a child still runs (an ended one stays a zombie until waited for).
running() {
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null) && [ "${state:0:1}" != Z ]
}

# The program ends first, on its display (up to 30 s), then the window
# manager and the server.
cleanup() {
  local pid tries=0
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null
    while running "$program_pid" && [ $tries -lt 300 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
  fi
  for pid in $program_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
  done
  for pid in $program_pid $wm_pid $xvfb_pid; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

fail() {
  echo "run-with-wm: $*" >&2
  local log
  for log in "$work"/*.log; do
    [ -s "$log" ] && sed "s|^|  $(basename "$log"): |" "$log" >&2
  done
  exit 1
}

cat >"$work/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>24</top><bottom>32</bottom><left>16</left><right>40</right></margins>
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
</openbox_config>
EOF

# The first 32-bit word of a window's property in hex; empty when it is not
# set. usage: property NAME -root | property NAME -id WINDOW
property() {
  local name=$1
  shift
  xprop "$@" -notype -f "$name" 32x ' $0' "$name" 2>/dev/null |
    sed -n 's/^[A-Z_]* \(0x[0-9a-f]*\)$/\1/p'
}

# The window manager runs when the root names a check window that names
# itself (the rule of the desktop window-manager hints) and the work area
# with its margins is published.
wm_ready() {
  local check
  check=$(property _NET_SUPPORTING_WM_CHECK -root)
  [ -n "$check" ] &&
    [ "$(property _NET_SUPPORTING_WM_CHECK -id "$check")" = "$check" ] &&
    [ -n "$(property _NET_WORKAREA -root)" ]
}

# Starts the server and the window manager; false when the display number
# was taken or the window manager ended before it ran.
start_display() {
  # A display number of its own at random: tests that start at once would
  # all take the lowest free one, each soon after another server left it.
  # The server writes the number to the descriptor given with -displayfd
  # once it accepts connections, and ends at once when the number is taken.
  # -noreset: a probe that leaves would otherwise reset it under the next.
  local number=$(((RANDOM * 32768 + RANDOM) % 60000 + 100))
  # Only clients that hold the cookie reach the server: its socket is open
  # to every local user.
  : >>"$work/Xauthority"
  xauth -q -f "$work/Xauthority" add ":$number" . "$(mcookie)" || fail "xauth failed"
  export XAUTHORITY="$work/Xauthority"
  # In a session of its own, as the window manager: Ctrl+C in a terminal
  # reaches the program alone, which then ends on its display.
  exec {display_fd}< <(exec setsid Xvfb ":$number" -displayfd 1 -screen 0 "$screen_size" \
    -auth "$work/Xauthority" -nolisten tcp -noreset 2>"$work/xvfb.log")
  xvfb_pid=$!
  display=""
  local start=$SECONDS
  read -r -t "$deadline" -u "$display_fd" display
  exec {display_fd}<&-
  export DISPLAY=":$number"
  if [ "$display" != "$number" ]; then
    [ $((SECONDS - start)) -lt "$deadline" ] || fail "Xvfb gave no display number"
    return 1
  fi

  XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" XDG_DATA_HOME="$work" \
    setsid openbox --sm-disable --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
  wm_pid=$!

  local end=$((SECONDS + deadline))
  until wm_ready; do
    kill -0 "$wm_pid" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$end" ] || fail "openbox did not come up within ${deadline}s"
    sleep 0.05
  done
}

attempt=1
until start_display; do
  [ "$attempt" -lt 5 ] || fail "no display of its own after $attempt tries (last: $DISPLAY)"
  echo "run-with-wm: display $DISPLAY could not be had; another" >&2
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  wm_pid=""
  xvfb_pid=""
  attempt=$((attempt + 1))
done

export QT_QPA_PLATFORM=xcb
"$@" &
program_pid=$!
wait "$program_pid"
status=$?
program_pid=""
exit "$status"
