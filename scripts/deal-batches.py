#!/usr/bin/env python3
"""Deals a library's sources into the batches it is compiled in (see
cmake/MoxUnity.cmake) and writes them to the batch list, one batch a line.

Usage: deal-batches.py SOURCE_ROOT FOLDER... > cmake/LIBRARY-batches.txt
(FOLDER/* for the folder's own files without its sub-folders)

Files of one folder are dealt in name order into batches of at most SIZE;
two files that define the same name at file scope (helpers in anonymous
namespaces, static functions, file-scope constants, local classes, macros)
never share a batch. The names are read with a coarse pattern that finds
more than there are, never fewer: a file-scope definition starts in the
first column. Files that must compile alone (see ALONE) are left out; so
are files added after the list was dealt, until it is dealt again."""
import pathlib
import re
import sys

SIZE = 8

# A using directive at file scope would reach the files after it.
ALONE = re.compile(r'MOX_COMPILE_ALONE|Q_OBJECT|#include "[^"]*\.moc"|#include "moc_'
                   r'|^using\s+namespace\b', re.M)
# A first-column line that declares something: the last identifier before
# "(", "=", "[", "{" or ";" that is not qualified with "::".
DECLARATION = re.compile(r'^(?!\s)(?!#)(?!//)(?!\})(?!namespace\b)(?!using\s+namespace\b)'
                         r'(?:[^(=;{\[]*?[\s*&>])?([A-Za-z_]\w*)\s*(?:\(|=|\[|\{|;)')
TYPE = re.compile(r'^(?:class|struct|enum(?:\s+class)?|union)\s+([A-Za-z_]\w*)')
MACRO = re.compile(r'^\s*#\s*define\s+([A-Za-z_]\w*)')
ALIAS = re.compile(r'^using\s+([A-Za-z_]\w*)\s*=')
KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'operator', 'Q_LOGGING_CATEGORY',
            'Q_DECLARE_METATYPE', 'Q_DECLARE_LOGGING_CATEGORY', 'Q_GLOBAL_STATIC'}


def file_scope_names(text):
    names = set()
    for line in text.splitlines():
        for pattern in (MACRO, TYPE, ALIAS):
            m = pattern.match(line)
            if m:
                names.add(m.group(1))
                break
        else:
            m = DECLARATION.match(line)
            if m and '::' not in line.split('(')[0] and m.group(1) not in KEYWORDS:
                names.add(m.group(1))
            elif m and line.startswith('Q_GLOBAL_STATIC'):
                names.add(line)
    return names


def main():
    root = pathlib.Path(sys.argv[1])
    folders = sys.argv[2:]
    files = []
    for folder in folders:
        base = root / folder
        found = base.rglob('*.cpp') if base.is_dir() else []
        if folder.endswith('/*'):
            found = (root / folder[:-2]).glob('*.cpp')
        files.extend(found)
    by_dir = {}
    for f in sorted(set(files)):
        text = f.read_text(encoding='utf-8', errors='replace')
        if ALONE.search(text) or f.name == 'main.cpp':
            continue
        by_dir.setdefault(f.parent, []).append((f, file_scope_names(text)))
    print('# The batches the library in ' + sys.argv[1] + ' is compiled in (cmake/MoxUnity.cmake),')
    print('# dealt by python3 scripts/deal-batches.py ' + ' '.join(sys.argv[1:]) + ' > THIS_FILE')
    for d in sorted(by_dir):
        batches = []
        for f, names in by_dir[d]:
            for batch in batches:
                if len(batch[0]) < SIZE and not (batch[1] & names):
                    batch[0].append(f)
                    batch[1].update(names)
                    break
            else:
                batches.append([[f], set(names)])
        for batch in batches:
            if len(batch[0]) > 1:
                print(' '.join(str(f.relative_to(root)) for f in batch[0]))


main()
