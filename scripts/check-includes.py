#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder that the README's table of
include directions does not allow for the file's own folder."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
readme = (root / "README.md").read_text(encoding="utf-8")

# The table between the two marker comments: | folder | may include |
block = re.search(r"<!-- include-directions -->(.*?)<!-- /include-directions -->", readme, re.S)
if not block:
    sys.exit("README.md has no table of include directions")
allowed = {}
for line in block.group(1).splitlines():
    cells = [c.strip().strip("`") for c in line.strip().strip("|").split("|")]
    if len(cells) != 2 or cells[0] in ("folder", "") or set(cells[0]) <= set("-: "):
        continue
    targets = {t.strip().strip("`") for t in cells[1].split(",")} - {"", "nothing"}
    allowed[cells[0]] = targets

src = root / "src"
folders = sorted(allowed, key=len, reverse=True)
top_level = {p.name for p in src.iterdir() if p.is_dir()}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
failures = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp", ".hpp", ".inc", ".def") or not path.is_file():
        continue
    relative = path.relative_to(src).as_posix()
    own = next((f for f in folders if relative.startswith(f + "/")), None)
    if own is None:
        failures.append(f"src/{relative}: its folder is not in the README's table")
        continue
    for target in include.findall(path.read_text(encoding="utf-8", errors="replace")):
        first = target.split("/")[0]
        # Includes relative to the file's own folder name no top folder.
        if "/" not in target or first not in top_level:
            continue
        target_folder = next((f for f in folders if target.startswith(f + "/")), first)
        if target_folder == own or target_folder in allowed[own]:
            continue
        failures.append(f"src/{relative}: includes \"{target}\" ({own} may not include {target_folder})")

for failure in failures:
    print(failure)
print(f"{len(failures)} include(s) against the README's directions" if failures
      else "include directions kept")
sys.exit(1 if failures else 0)
