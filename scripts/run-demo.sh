#!/usr/bin/env bash
# Plays the customer demo: starts the built mox, lets the runtime stand-in
# play src/platform/runtime/demo/customer.txt against it (printing what mox
# sends) and ends mox when the stand-in ends. Without a desktop (no DISPLAY
# or WAYLAND_DISPLAY) everything runs on a virtual X server with a window
# manager.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bash scripts/run-demo.sh [BUILD_DIR]
Plays the customer demo with the programs of BUILD_DIR (default: build), as
`make demo` does. Without a desktop (no DISPLAY or WAYLAND_DISPLAY) it plays
on a virtual X server with a window manager that nobody sees: the window
waits there for typing;
look at it with the `import` command printed at the start, end it with Ctrl+C.
EOF
}
case ${1:-} in
-h | --help)
  usage
  exit 0
  ;;
esac
if [ $# -gt 1 ]; then
  echo "run-demo.sh: one build folder at most" >&2
  usage >&2
  exit 2
fi
build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
mox="$build_dir/src/mox"
runtime="$build_dir/src/platform/runtime/mox-runtime"
for program in "$mox" "$runtime"; do
  if [ ! -x "$program" ]; then
    echo "run-demo.sh: $program is missing: build it first (make demo builds it)" >&2
    usage >&2
    exit 2
  fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display: playing the demo on a virtual X server with a window manager (Xvfb and openbox)." >&2
  exec bash "$root/scripts/run-with-wm.sh" bash -c 'printf "Virtual screen %s; to see it: XAUTHORITY=%q import -display %s -window root shot.png\n" "$DISPLAY" "$XAUTHORITY" "$DISPLAY" >&2; exec bash "$0" "$@"' "$0" "$@"
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

"$mox" -n -A 0 -p "$port" -q &
mox_pid=$!
trap 'kill "$mox_pid" 2>/dev/null || true; wait "$mox_pid" 2>/dev/null || true' EXIT

# mox listens once its window is up.
for _ in $(seq 1 600); do
  if python3 -c "import socket,sys; s=socket.socket(); sys.exit(s.connect_ex(('127.0.0.1', $port)))"; then
    break
  fi
  if ! kill -0 "$mox_pid" 2>/dev/null; then
    echo "mox ended before it listened" >&2
    exit 1
  fi
  sleep 0.1
done

echo "Window \"Customer\": type a name, Tab, a postcode, then Save (or Return); Escape or Quit ends it." >&2
"$runtime" --port "$port" --files "$root/src/platform/runtime/demo" \
  --script "$root/src/platform/runtime/demo/customer.txt"
