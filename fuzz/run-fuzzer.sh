#!/usr/bin/env bash
# Runs one fuzz target: first every seed of corpus/NAME and every saved input
# of regressions/NAME, then new inputs until SECONDS have passed. What it
# finds is kept in ROOT/corpus/NAME (a working copy that later runs go on
# from), failing inputs in ROOT/artifacts/NAME, its output in ROOT/NAME.log.
# MOX_FUZZ_SECONDS, when set, overrides SECONDS; MOX_FUZZ_LEAKS=0 turns
# LeakSanitizer off.
#
# usage: run-fuzzer.sh BINARY NAME SECONDS ROOT
set -euo pipefail

usage() {
  echo "usage: $0 BINARY NAME SECONDS ROOT"
  echo "Runs the fuzz target BINARY over corpus/NAME and regressions/NAME, then fuzzes it"
  echo "for SECONDS, keeping what it finds under ROOT (see the comment at the top)."
}
case ${1:-} in
-h | --help)
  usage
  exit 0
  ;;
esac
if [ $# -ne 4 ]; then
  echo "run-fuzzer.sh: four arguments, not $#" >&2
  usage >&2
  exit 2
fi
binary=$1
name=$2
seconds=${MOX_FUZZ_SECONDS:-$3}
root=$4
here=$(cd "$(dirname "$0")" && pwd)
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
  echo "run-fuzzer.sh: SECONDS must be a number of seconds, not '$seconds'" >&2
  usage >&2
  exit 2
fi
if [ ! -x "$binary" ] || [ -d "$binary" ]; then
  echo "run-fuzzer.sh: $binary is no program" >&2
  usage >&2
  exit 2
fi

work=$root/corpus/$name
artifacts=$root/artifacts/$name
log=$root/$name.log
mkdir -p "$work" "$artifacts"

# The first folder receives new inputs; the seeds in the repository are only read.
folders=("$work" "$here/corpus/$name")
if [ -d "$here/regressions/$name" ]; then
  folders+=("$here/regressions/$name")
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=${MOX_FUZZ_LEAKS:-1}:symbolize=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
"$binary" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "${folders[@]}" >"$log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
  echo "fuzz_$name failed (exit $status); a new failing input is kept in $artifacts/"
  tail -n 80 "$log"
  exit "$status"
fi
grep -E '^(#[0-9]+ *DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb|stat::new_units_added)' "$log" || true
echo "fuzz_$name: no failure in ${seconds}s; log in $log"
