#!/usr/bin/env bash
# Starts the built mox. Without a desktop (no DISPLAY or WAYLAND_DISPLAY) it
# runs on a virtual X server with a window manager, still listening for
# runtimes. When a mox already running takes the start over (the command
# goes to it and this start ends), it says so.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bash scripts/run-mox.sh [BUILD_DIR [MOX_OPTION...]]
Starts BUILD_DIR/src/mox (BUILD_DIR: build) with the options given, as
`make run ARGS="..."` does. Without a desktop (no DISPLAY or WAYLAND_DISPLAY)
it runs on a virtual X server with a window manager that nobody sees: start
it with -A 0 so that local runtimes need no answer, look at the screen with
the `import` command printed at the start, and end it with Ctrl+C.
EOF
}
case ${1:-} in
-h | --help)
  usage
  exit 0
  ;;
esac
build_dir=${1:-build}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
mox="$build_dir/src/mox"
if [ ! -x "$mox" ]; then
  echo "run-mox.sh: $mox is missing: build it first (make run builds it)" >&2
  usage >&2
  exit 2
fi

# The process holding this user's single-instance lock of mox, while it
# runs: the lock file, named as src/platform/localpeer.cpp names it in the
# runtime folder Qt uses, holds its process id on its first line.
running_instance() {
  local folder=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}/runtime-$(id -un)}
  local key pid
  key=$(printf '%s-%s' "Ostrand Desktop Client 5.01.01" "$(id -u)" | sha1sum | cut -c1-20)
  pid=$(head -n 1 "$folder/mox-$key.lock" 2>/dev/null) || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && echo "$pid"
}

# Only a mox that held the lock before this start and still does took it
# over; one that ran alone before it and ended had no part in another's.
before=$(running_instance) || before=""
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display: starting mox on a virtual X server with a window manager (Xvfb and openbox)." >&2
  bash "$root/scripts/run-with-wm.sh" bash -c 'printf "Virtual screen %s; to see it: XAUTHORITY=%q import -display %s -window root shot.png\n" "$DISPLAY" "$XAUTHORITY" "$DISPLAY" >&2; exec "$0" "$@"' "$mox" "$@" || status=$?
else
  "$mox" "$@" || status=$?
fi
if [ "$status" -eq 0 ] && [ -n "$before" ] && pid=$(running_instance) && [ "$pid" = "$before" ]; then
  echo "A mox already running (process $pid) took this start over: the command went to it, and this start ended. Its window is on the screen it was started on; add -n for a mox of its own." >&2
fi
exit "$status"
