#!/usr/bin/env bash
# Starts the built mox. Without a desktop (no DISPLAY or WAYLAND_DISPLAY) it
# runs on a virtual X server, still listening for runtimes.
set -euo pipefail
build_dir=${1:-build}
shift || true
mox="$build_dir/src/mox"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display: starting mox on a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a "$mox" "$@"
fi
exec "$mox" "$@"
