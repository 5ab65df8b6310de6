#!/usr/bin/env bash
# Starts the built mox. Without a desktop (no DISPLAY or WAYLAND_DISPLAY) it
# runs on a virtual X server, still listening for runtimes.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bash scripts/run-mox.sh [BUILD_DIR [MOX_OPTION...]]
Starts BUILD_DIR/src/mox (BUILD_DIR: build) with the options given, as
`make run ARGS="..."` does. Without a desktop (no DISPLAY or WAYLAND_DISPLAY)
it runs on a virtual X server that nobody sees: start it with -A 0 so that
local runtimes need no answer, look at the screen with the `import` command
printed at the start, and end it with Ctrl+C.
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
mox="$build_dir/src/mox"
if [ ! -x "$mox" ]; then
  echo "run-mox.sh: $mox is missing: build it first (make run builds it)" >&2
  usage >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display: starting mox on a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a bash -c 'echo "Virtual screen $DISPLAY; to see it: XAUTHORITY=$XAUTHORITY import -display $DISPLAY -window root shot.png" >&2; exec "$0" "$@"' "$mox" "$@"
fi
exec "$mox" "$@"
