#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder that the README's tables of
include directions do not allow for the file's own folder.

The first table (between <!-- include-directions --> markers) names the
folders of src/. A folder split into sub-folders has a table of its own
(<!-- include-directions view --> for src/view/) whose rows name the
sub-folders: what their headers may include and what their sources may
include besides. Every file of such a folder lies in one of its sub-folders."""
import argparse
import pathlib
import re
import sys

parser = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("root", nargs="?", default=".", metavar="ROOT",
                    help="the repository's root (default: the working folder)")
root = pathlib.Path(parser.parse_args().root).resolve()
if not (root / "README.md").is_file() or not (root / "src").is_dir():
    parser.error(f"{root} is not the repository's root (no README.md and src/)")
readme = (root / "README.md").read_text(encoding="utf-8")


def rows(text, columns):
    """The rows of a markdown table as (folder, [set of targets per column])."""
    found = {}
    for line in text.splitlines():
        cells = [c.strip().strip("`") for c in line.strip().strip("|").split("|")]
        if len(cells) != columns or cells[0] in ("folder", "") or set(cells[0]) <= set("-: "):
            continue
        found[cells[0]] = [{t.strip().strip("`") for t in cell.split(",")} - {"", "nothing"}
                           for cell in cells[1:]]
    return found


# The table of src/'s folders: | folder | may include |
block = re.search(r"<!-- include-directions -->(.*?)<!-- /include-directions -->", readme, re.S)
if not block:
    sys.exit("README.md has no table of include directions")
allowed = {folder: cells[0] for folder, cells in rows(block.group(1), 2).items()}

# Tables of split folders: | folder | headers may include | sources may also include |
inner = {}
for name, text in re.findall(r"<!-- include-directions ([\w/-]+) -->(.*?)"
                             r"<!-- /include-directions \1 -->", readme, re.S):
    if name not in allowed:
        sys.exit(f"README.md: the table of {name}/ names no folder of the first table")
    inner[name] = rows(text, 3)

src = root / "src"
folders = sorted(allowed, key=len, reverse=True)
top_level = {p.name for p in src.iterdir() if p.is_dir()}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
HEADERS = (".h", ".hpp", ".inc", ".def")
failures = []


def longest(prefixes, path):
    return next((f for f in sorted(prefixes, key=len, reverse=True)
                 if path.startswith(f + "/")), None)


for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp", ".hpp", ".inc", ".def") or not path.is_file():
        continue
    relative = path.relative_to(src).as_posix()
    own = longest(folders, relative)
    if own is None:
        failures.append(f"src/{relative}: its folder is not in the README's table")
        continue
    table = inner.get(own)
    own_part = None
    if table is not None:
        own_part = longest(table, relative[len(own) + 1:])
        if own_part is None:
            failures.append(f"src/{relative}: its folder is not in the README's table of {own}/")
            continue
        headers, sources = table[own_part]
        may = headers if path.suffix in HEADERS else headers | sources
    for target in include.findall(path.read_text(encoding="utf-8", errors="replace")):
        first = target.split("/")[0]
        # Includes relative to the file's own folder name no top folder.
        if "/" not in target or first not in top_level:
            continue
        target_folder = next((f for f in folders if target.startswith(f + "/")), first)
        if target_folder != own and target_folder not in allowed[own]:
            failures.append(f"src/{relative}: includes \"{target}\" "
                            f"({own} may not include {target_folder})")
            continue
        if table is None or target_folder != own:
            continue
        rest = target[len(own) + 1:]
        target_part = longest(table, rest) or rest.split("/")[0]
        if target_part != own_part and target_part not in may:
            kind = "headers" if path.suffix in HEADERS else "sources"
            failures.append(f"src/{relative}: includes \"{target}\" "
                            f"({kind} of {own}/{own_part} may not include {own}/{target_part})")

for failure in failures:
    print(failure)
print(f"{len(failures)} include(s) against the README's directions" if failures
      else "include directions kept")
sys.exit(1 if failures else 0)
