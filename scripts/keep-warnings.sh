#!/bin/sh
# Compiler launcher: runs one compile (its arguments are the command) and
# keeps what the compiler said beside the object as OBJECT.warnings when it
# warned, removing an older one when it did not. scripts/check-warnings.py
# fails on such files, so the test run can treat warnings as errors without
# -Werror in the flags: `make run` and `make test` then build the same
# objects in one folder.
object=
previous=
for argument in "$@"; do
  if [ "$previous" = "-o" ]; then
    object=$argument
  fi
  previous=$argument
done
if [ -z "$object" ]; then
  exec "$@"
fi
said="$object.said"
"$@" 2>"$said"
status=$?
cat "$said" >&2
if [ "$status" -eq 0 ] && grep -q 'warning:' "$said"; then
  mv -f "$said" "$object.warnings"
else
  rm -f "$said" "$object.warnings"
fi
exit "$status"
