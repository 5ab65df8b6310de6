#!/usr/bin/env python3
"""Deals a library's sources into the batches it is compiled in (see
cmake/MoxUnity.cmake) and writes them to the batch list, one batch a line.

Usage: deal-batches.py SOURCE_ROOT FOLDER... > cmake/LIBRARY-batches.txt
(FOLDER/* for the folder's own files without its sub-folders)
       deal-batches.py --tests SIZE FILE...
(test programs of one folder, dealt each time CMake configures the tests; see
mox_add_test in cmake/MoxTesting.cmake: one batch a line, files as given)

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


# A test program that cannot share a program with others: it starts itself
# again, registers something for the whole process while the program loads,
# or reads its own name or build folder.
TEST_ALONE = re.compile(r'MOX_COMPILE_ALONE|\busing\s+namespace\b|applicationFilePath|argv\[0\]'
                        r'|Q_COREAPP_STARTUP_FUNCTION|Q_IMPORT_PLUGIN|Q_INIT_RESOURCE'
                        r'|QT_TESTCASE_|QFINDTESTDATA|__COUNTER__|^\s*#\s*undef\b', re.M)
TEST_MAIN = re.compile(r'^MOX_(?:ISOLATED_TEST|ISOLATED_GUILESS|TEST|TEST_GUILESS|TEST_APPLESS)_MAIN\(',
                       re.M)
METATYPE = re.compile(r'Q_DECLARE_METATYPE\(([^)]*)\)')
WORD = re.compile(r'[A-Za-z_]\w*')


def test_names(path, text):
    """The names a test file defines at file scope, or None when it compiles
    alone."""
    if TEST_ALONE.search(text) or len(TEST_MAIN.findall(text)) != 1:
        return None
    mocs = re.findall(r'#include "([^"]*)\.moc"', text)
    if any(moc != path.stem for moc in mocs):
        return None
    lines = text.splitlines()
    # A macro defined before an include may change what the include gives,
    # and the next file in the batch would get the header as this one did.
    last_include = max((i for i, l in enumerate(lines) if re.match(r'\s*#\s*include\b', l)),
                       default=-1)
    if any(MACRO.match(l) for l in lines[:last_include]):
        return None
    names = {n for n in file_scope_names(text) if not TEST_MAIN.match(n + '(')}
    names.update(m.strip() for m in METATYPE.findall(text))
    return names


def header_names(path, seen):
    """The file-scope names of the headers a file includes by a quoted
    path, and of theirs, each with the header it comes from."""
    names = {}
    text = path.read_text(encoding='utf-8', errors='replace')
    for include in re.findall(r'^\s*#\s*include\s+"([^"]+\.h)"', text, re.M):
        header = (path.parent / include).resolve()
        if header in seen or not header.is_file():
            continue
        seen.add(header)
        header_text = header.read_text(encoding='utf-8', errors='replace')
        for name in file_scope_names(header_text):
            names.setdefault(name, header)
        for name, origin in header_names(header, seen).items():
            names.setdefault(name, origin)
    return names


def deal_tests(size, paths):
    dealt = []
    for path in paths:
        text = pathlib.Path(path).read_text(encoding='utf-8', errors='replace')
        names = test_names(pathlib.Path(path), text)
        if names is None:
            continue
        macros = {m.group(1) for m in map(MACRO.match, text.splitlines()) if m}
        own = names | macros
        # Where each name a file sees is defined: the file itself or one of
        # its headers. Two files may share a header, not a name of two places.
        defined = header_names(pathlib.Path(path).resolve(), set())
        defined.update({name: path for name in own})
        dealt.append((path, own, defined, set(WORD.findall(text))))
    batches = []
    for path, own, defined, words in dealt:
        for batch in batches:
            # A name one file defines, or a macro, must not meet a word of
            # another: that file may mean a name of its headers by it.
            clash = (batch[1] & words) or (own & batch[3]) or any(
                batch[2].get(name, origin) != origin for name, origin in defined.items())
            if len(batch[0]) < size and not clash:
                batch[0].append(path)
                batch[1].update(own)
                for name, origin in defined.items():
                    batch[2].setdefault(name, origin)
                batch[3].update(words)
                break
        else:
            batches.append([[path], set(own), dict(defined), set(words)])
    for batch in batches:
        if len(batch[0]) > 1:
            print(' '.join(batch[0]))


def main():
    if sys.argv[1] == '--tests':
        deal_tests(int(sys.argv[2]), sys.argv[3:])
        return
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
