#!/usr/bin/env bash
# Plays the customer demo: starts the built mox, lets the runtime stand-in
# play src/platform/runtime/demo/customer.txt against it (printing what mox
# sends) and ends mox when the stand-in ends. Without a desktop (no DISPLAY
# or WAYLAND_DISPLAY) everything runs on a virtual X server.
set -euo pipefail
build_dir=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display: playing the demo on a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a bash "$0" "$@"
fi
mox="$build_dir/src/mox"
runtime="$build_dir/src/platform/runtime/mox-runtime"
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
