#!/usr/bin/env python3
"""Fails when a test file compiles only beside the files of its batch.

The test programs of a folder are built a few files at a time into one
program (cmake/MoxTesting.cmake): a file that uses a class its own includes
only declare compiles there when a file before it includes the class, and
breaks once the batches are dealt otherwise or built alone
(-DMOX_TEST_BATCHES=OFF). This compiles every file of a batch but the first,
which sees nothing of the others, on its own with its test's own command
(from BUILD/compile_commands.json), syntax only. A file is checked again only
when it or a header it includes changed since it last passed (the stamps lie
in BUILD/tests-alone/)."""
import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys

parser = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("build", metavar="BUILD", help="the build folder")
parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1,
                    help="compiles at a time (default: the number of cores)")
args = parser.parse_args()
build = pathlib.Path(args.build).resolve()
commands_file = build / "compile_commands.json"
if not commands_file.is_file():
    parser.error(f"{build} is no configured build folder (no compile_commands.json)")
if args.jobs < 1:
    parser.error("--jobs takes a positive number")

commands = {}
for entry in json.loads(commands_file.read_text(encoding="utf-8")):
    commands.setdefault(os.path.realpath(entry["file"]), entry)

INCLUDE = re.compile(r'^#include "([^"]+\.cpp)"$', re.M)
members = []
for batch in sorted(build.glob("**/test_batches/mox_tests_*.cpp")):
    files = [os.path.realpath(batch.parent / f) for f in
             INCLUDE.findall(batch.read_text(encoding="utf-8", errors="replace"))]
    members += files[1:]

stamps = build / "tests-alone"
stamps.mkdir(exist_ok=True)


def stamp_of(source):
    return stamps / (pathlib.Path(source).stem + "-" +
                     hashlib.sha1(source.encode()).hexdigest()[:8] + ".d")


def up_to_date(source, stamp):
    """Whether the file passed and nothing it read changed since."""
    if not stamp.is_file():
        return False
    made = stamp.stat().st_mtime
    text = stamp.read_text(encoding="utf-8", errors="replace").replace("\\\n", " ")
    deps = text.partition(":")[2].split()
    try:
        return bool(deps) and all(os.stat(d).st_mtime <= made for d in deps)
    except OSError:
        return False


def check(source):
    """None when the file compiles alone, else what the compiler said."""
    entry = commands.get(source)
    if entry is None:
        return f"{source}: no compile command of its own in {commands_file}"
    stamp = stamp_of(source)
    if up_to_date(source, stamp):
        return None
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if "-o" in words:
        at = words.index("-o")
        del words[at:at + 2]
    words += ["-fsyntax-only", "-MD", "-MF", str(stamp) + ".new"]
    done = subprocess.run(words, cwd=entry["directory"], capture_output=True, text=True)
    if done.returncode != 0:
        pathlib.Path(str(stamp) + ".new").unlink(missing_ok=True)
        return f"{source} does not compile alone:\n{done.stderr}"
    os.replace(str(stamp) + ".new", stamp)
    return None


with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
    failures = [f for f in pool.map(check, members) if f]
for failure in failures:
    sys.stderr.write(failure + "\n")
if failures:
    sys.exit(f"{len(failures)} test file(s) compile only beside the files of their batch: "
             "each must include what it uses")
