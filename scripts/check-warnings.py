#!/usr/bin/env python3
"""Fails when the compiler warned about an object of the build folder.

Every compile goes through scripts/keep-warnings.sh, which keeps what the
compiler said about an object beside it as OBJECT.warnings. This prints those
of the objects the build folder compiles now (compile_commands.json) and
exits with 1 when there are any: the test run treats warnings as errors
without -Werror in the flags the objects depend on.

Usage: check-warnings.py BUILD_DIR
"""
import json
import os
import shlex
import sys


def objects(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        if "-o" in arguments:
            path = arguments[arguments.index("-o") + 1]
            yield os.path.join(entry["directory"], path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    build_dir = sys.argv[1]
    warned = []
    for path in sorted(set(objects(build_dir))):
        record = path + ".warnings"
        if os.path.exists(record):
            with open(record, encoding="utf-8", errors="replace") as f:
                sys.stderr.write(f.read())
            warned.append(os.path.relpath(path, build_dir))
    if warned:
        sys.stderr.write("\nThe compiler warned about %d object(s); warnings are errors here:\n"
                         % len(warned))
        for name in warned:
            sys.stderr.write("  %s\n" % name)
        sys.exit(1)


if __name__ == "__main__":
    main()
