#!/usr/bin/env python3
"""Deals a library's sources into the batches it is compiled in (see
cmake/MoxUnity.cmake) and writes them to the batch list, one batch a line.

Usage: deal-batches.py SOURCE_ROOT FOLDER... > cmake/LIBRARY-batches.txt
(FOLDER/* for the folder's own files without its sub-folders)
       deal-batches.py --update cmake/LIBRARY-batches.txt SOURCE_ROOT FOLDER...
(keeps the list's batches, less files gone or now alone, and deals the files
it does not name into batches of their own after them: the batches compiled
before stay the same, and so do their objects in the compiler cache)
       deal-batches.py --tests SIZE DIR FILE[=MACRO,...]...
(test programs of one folder, dealt each time CMake configures the tests; see
mox_add_test in cmake/MoxTesting.cmake: one batch a line, files as given and
separated by tabs (a path may hold blanks), each marked "ns:" when it is to be
compiled in a namespace of its own; MACROs are defined for that file alone)
       deal-batches.py --includes DIR FILE
(writes DIR/STEM.includes.h: what such a file includes, at file scope)

Files of one folder are dealt in name order into batches of at most SIZE;
two files that define the same name at file scope (helpers in anonymous
namespaces, static functions, file-scope constants, local classes, macros)
never share a batch. The names are read with a coarse pattern that finds
more than there are, never fewer: a file-scope definition starts in the
first column. Files that must compile alone (see ALONE) are left out; so
are files added after the list was dealt, until it is dealt again."""
import os
import pathlib
import re
import sys

SIZE = 8

# A using directive at file scope would reach the files after it.
ALONE = re.compile(r'MOX_COMPILE_ALONE|Q_OBJECT|#include "[^"]*\.moc"|#include "moc_'
                   r'|^using\s+namespace\b', re.M)
# Xlib's macros (None, Status, Bool, ...) would reach the files after it: such
# a file joins no new batch (the batches kept by --update keep theirs).
X11 = re.compile(r'^\s*#\s*include\s*<X11/', re.M)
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
TEST_ALONE = re.compile(r'MOX_COMPILE_ALONE|applicationFilePath|argv\[0\]'
                        r'|Q_COREAPP_STARTUP_FUNCTION|Q_IMPORT_PLUGIN|Q_INIT_RESOURCE'
                        r'|QT_TESTCASE_|QFINDTESTDATA|__COUNTER__|^\s*#\s*undef\b', re.M)
TEST_MAIN = re.compile(r'^MOX_(?:ISOLATED_TEST|ISOLATED_GUILESS|TEST|TEST_GUILESS|TEST_APPLESS)_MAIN\('
                       r'|^MOX_TEST_ENTRY_POINT$', re.M)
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


# What a test file may not hold to be compiled in a namespace of its own: it
# specialises or extends something of Qt's or the library's, names types by
# their spelling at run time, or is befriended by the code it tests.
NOT_WRAPPED = re.compile(r'Q_DECLARE_|qRegisterMetaType|Q_ARG|Q_RETURN_ARG|\bSIGNAL\(|\bSLOT\('
                         r'|\bnamespace\s+(?:QTest|std|Qt|QtPrivate)\b|template\s*<\s*>|extern\s+"C"'
                         r'|\bfriend\b|\btypeid\b|fromName|typeName|\bqHash\b'
                         r'|\*\s*toString\s*\(|operator\s*(?:<<|new|delete)|\bQ_ENUM|\bQ_FLAG'
                         r'|(?<![\w>:])::[A-Za-z_]|^[ \t]+using\s+namespace\b', re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITIONAL = re.compile(r'^\s*#\s*if')
GUARDED = re.compile(r'^\s*#\s*pragma\s+once|^\s*#\s*ifndef\s+\w+\s*\n\s*#\s*define', re.M)


def wrapped_includes(path, text, out_dir):
    """The includes a file compiled in a namespace of its own gets first, at
    file scope (its own then find their headers included already), or None
    when it cannot be wrapped."""
    if NOT_WRAPPED.search(text):
        return None
    lines = text.splitlines()
    includes = [(i, m) for i, m in ((i, INCLUDE.match(l)) for i, l in enumerate(lines)) if m]
    includes = [(i, m) for i, m in includes
                if not (m.group(1) == '"' and (m.group(2).endswith('.moc')
                                               or pathlib.Path(m.group(2)).name.startswith('moc_')))]
    last = max((i for i, _ in includes), default=-1)
    if any(CONDITIONAL.match(l) for l in lines[:last]):
        return None
    out = []
    for _, m in includes:
        if m.group(1) == '<':
            out.append('#include <%s>' % m.group(2))
            continue
        header = path.parent / m.group(2)
        if header.is_file():
            if not GUARDED.search(header.read_text(encoding='utf-8', errors='replace')):
                return None
            out.append('#include "%s"' % os.path.relpath(header.resolve(), out_dir))
        else:
            out.append('#include "%s"' % m.group(2))
    return out


def write_includes(out_dir, path):
    """Writes DIR/STEM.includes.h, what the wrapped file includes; at each
    build where the file changed (see cmake/MoxTesting.cmake)."""
    path = pathlib.Path(path)
    includes = wrapped_includes(path, path.read_text(encoding='utf-8', errors='replace'), out_dir)
    content = '// Generated (scripts/deal-batches.py): what %s includes.\n' % path.name
    # Not to be wrapped any more: the batch's compile says so until CMake
    # deals the batches again.
    content += '\n'.join(includes or ['#error "%s can no longer share a program: run cmake"'
                                       % path.name]) + '\n'
    (out_dir / (path.stem + '.includes.h')).write_text(content, encoding='utf-8')


def deal_tests(size, out_dir, args):
    dealt = []
    for arg in args:
        path, _, extra = arg.partition('=')
        extra = set(filter(None, extra.split(',')))
        text = pathlib.Path(path).read_text(encoding='utf-8', errors='replace')
        names = test_names(pathlib.Path(path), text)
        if names is None:
            continue
        includes = wrapped_includes(pathlib.Path(path), text, out_dir)
        # Where each name a file sees is defined: the file itself or one of
        # its headers. Two files may share a header, not a name of two places.
        seen = set()
        headers = header_names(pathlib.Path(path).resolve(), seen)
        # A file that defines what its headers declare means their name.
        if includes is not None and names & set(headers):
            includes = None
        # A namespace would not hold a using directive: unwrapped, it would
        # reach the files after it.
        if includes is None and re.search(r'\busing\s+namespace\b', text):
            continue
        macros = {m.group(1) for m in map(MACRO.match, text.splitlines()) if m}
        own = names | macros
        # The macros defined for this file alone must not change its headers,
        # which an earlier file of the batch may have included without them.
        if extra and any(extra & set(WORD.findall(h.read_text(encoding='utf-8', errors='replace')))
                         for h in seen):
            continue
        dealt.append({'path': path, 'own': own, 'macros': macros, 'headers': headers,
                      'words': set(WORD.findall(text)), 'wrapped': includes is not None})

    def visible(f):
        """The names a file puts at file scope, with where they come from."""
        names = dict(f['headers'])
        for name in (f['macros'] if f['wrapped'] else f['own']):
            names[name] = f['path']
        return names

    def clash(a, b):
        # A name put at file scope must not meet a word of another file,
        # which may mean a name of its own headers by it.
        if (set(visible(a)) - set(a['headers'])) & b['words']:
            return True
        if (set(visible(b)) - set(b['headers'])) & a['words']:
            return True
        va, vb = visible(a), visible(b)
        if any(vb.get(name, origin) != origin for name, origin in va.items()):
            return True
        # A wrapped file's own names stay in its namespace, but must not meet
        # the other's headers' names either, which lookup by argument finds.
        return bool((a['wrapped'] and a['own'] & set(b['headers']))
                    or (b['wrapped'] and b['own'] & set(a['headers'])))

    batches = []
    for f in dealt:
        for batch in batches:
            if len(batch) < size and not any(clash(f, other) for other in batch):
                batch.append(f)
                break
        else:
            batches.append([f])
    for batch in batches:
        if len(batch) > 1:
            print('\t'.join(('ns:' if f['wrapped'] else '') + f['path'] for f in batch))


USAGE = """usage: deal-batches.py [--update LIST] SOURCE_ROOT FOLDER...
       deal-batches.py --tests SIZE DIR FILE...
       deal-batches.py --includes DIR FILE
(--help says what each does)
"""


def fail(message):
    """A command line this script does not take: nothing is read or written."""
    sys.stderr.write(f'deal-batches.py: {message}\n{USAGE}')
    sys.exit(2)


def main():
    args = sys.argv[1:]
    if args[:1] in (['-h'], ['--help']):
        print(__doc__)
        return
    if not args:
        fail('no source root')
    if args[0] == '--includes':
        if len(args) != 3:
            fail('--includes takes a folder and a file')
        write_includes(pathlib.Path(args[1]), args[2])
        return
    if args[0] == '--tests':
        if len(args) < 3 or not args[1].isdigit() or int(args[1]) < 1:
            fail('--tests takes a batch size (a positive number), a folder and files')
        deal_tests(int(args[1]), pathlib.Path(args[2]), args[3:])
        return
    update = None
    if args[0] == '--update':
        if len(args) < 3:
            fail('--update takes the batch list and a source root')
        update = pathlib.Path(args[1])
        if not update.is_file():
            fail(f'{update} is no batch list')
        args = args[2:]
    if args[0].startswith('-'):
        fail(f'unknown option {args[0]}')
    root = pathlib.Path(args[0])
    if not root.is_dir():
        fail(f'{root} is no folder')
    folders = args[1:]
    files = []
    for folder in folders:
        base = root / folder
        found = base.rglob('*.cpp') if base.is_dir() else []
        if folder.endswith('/*'):
            found = (root / folder[:-2]).glob('*.cpp')
        files.extend(found)
    by_dir = {}
    dealable = set()
    for f in sorted(set(files)):
        text = f.read_text(encoding='utf-8', errors='replace')
        if ALONE.search(text) or f.name == 'main.cpp':
            continue
        dealable.add(str(f.relative_to(root)))
        if X11.search(text):
            continue
        by_dir.setdefault(f.parent, []).append((f, file_scope_names(text)))
    kept = []
    if update:
        for line in update.read_text(encoding='utf-8').splitlines():
            if line.startswith('#') or not line.strip():
                continue
            batch = [m for m in line.split() if m in dealable]
            dealable.difference_update(batch)
            if len(batch) > 1:
                kept.append(' '.join(batch))
        for d in by_dir:
            by_dir[d] = [(f, names) for f, names in by_dir[d]
                         if str(f.relative_to(root)) in dealable]
    lines = ['# The batches the library in ' + args[0] + ' is compiled in (cmake/MoxUnity.cmake),',
             '# dealt by python3 scripts/deal-batches.py ' + ' '.join(args) + ' > THIS_FILE;',
             '# files added since: scripts/deal-batches.py --update THIS_FILE ' + ' '.join(args)]
    lines += kept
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
                lines.append(' '.join(str(f.relative_to(root)) for f in batch[0]))
    text = '\n'.join(lines) + '\n'
    if update:
        update.write_text(text, encoding='utf-8')
    else:
        sys.stdout.write(text)


main()
