#!/usr/bin/env python3
"""Generate the Aui<Tag> element classes from elements.def.

usage: generate_elements.py <elements.def> <output folder> [--list]

Writes aui<tag>.h and aui<tag>.cpp per element and auielements.h (all of
them) into <output folder>; a file whose text did not change is left alone so
that nothing recompiles needlessly. --list only prints the file names.
"""

import os
import re
import sys

KINDS = ("string", "integer", "boolean")
OPS = ("notify", "get", "isSet", "has")

# How generated code names the vocabulary (view/core/auivocabulary.h): a leading
# underscore of an attribute becomes the prefix u, and an enumerated value
# that is a C++ keyword gets a trailing underscore.
KEYWORDS = {"auto", "default", "delete", "new", "this", "true", "false", "int", "char",
            "bool", "case", "class", "const", "do", "else", "for", "if", "return", "short",
            "long", "switch", "union", "unsigned", "void", "while", "private", "public",
            "protected", "operator", "template", "typename", "virtual", "static", "inline",
            "double", "float", "goto", "register", "signed", "sizeof", "struct", "try",
            "catch", "throw", "enum", "extern", "friend", "mutable", "namespace",
            "volatile", "and", "or", "not", "xor", "export", "using", "typedef"}


def attr_atom(name):
    return "aui::attr::" + ("u" + name[1:] if name.startswith("_") else name)


def tag_atom(tag):
    return "aui::tag::" + tag


def default_text(text):
    # The enumerated value constants where the text is one, a literal otherwise.
    if re.fullmatch(r"[A-Za-z_]\w*", text):
        return "aui::val::" + text + ("_" if text in KEYWORDS else "")
    return f'QStringLiteral("{text}")'


class DefError(Exception):
    pass


class Base:
    def __init__(self, name, parent, header, copies):
        self.name, self.parent, self.header, self.copies = name, parent, header, copies
        self.ops = {}  # attribute -> set of ops declared here


class Attr:
    def __init__(self, name, kind, default):
        self.name, self.kind, self.default = name, kind, default


class Element:
    def __init__(self, tag, base, model):
        self.tag, self.base, self.model = tag, base, model
        self.attrs = []
        self.children = []


def parse(path):
    bases, runs, tagsets, elements = {}, {}, {}, []
    block = None  # ("base", Base) / ("run", list) / ("element", Element) / ("tags", list)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")

    def fail(n, msg):
        raise DefError(f"{path}:{n}: {msg}")

    def expand_attr(n, words, into):
        if words[0].startswith("@"):
            run = runs.get(words[0][1:])
            if run is None:
                fail(n, f"unknown run {words[0]}")
            into.extend(run)
            return
        m = re.fullmatch(r'(\w+)\s+(\w+)(?:\s*=\s*"([^"]*)")?', " ".join(words))
        if not m or m.group(2) not in KINDS:
            fail(n, "expected: <attribute> string|integer|boolean [= \"default\"]")
        name, kind, default = m.groups()
        if default is not None and kind == "integer" and not re.fullmatch(r"-?\d+", default):
            fail(n, f"integer default of {name} is not a number")
        if default is not None and kind == "boolean" and default not in ("0", "1"):
            fail(n, f"boolean default of {name} must be \"0\" or \"1\"")
        into.append(Attr(name, kind, default))

    for n, raw in enumerate(lines, 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        words = line.split()
        if not raw[0].isspace():
            head = words[0]
            if head == "base":
                m = re.fullmatch(r"base (\w+)(?: : (\w+))? header (\S+)( copies)?",
                                 " ".join(words))
                if not m:
                    fail(n, "expected: base <Class> [: <Parent>] header <path> [copies]")
                name, parent, header, copies = m.groups()
                if parent and parent not in bases:
                    fail(n, f"unknown base {parent}")
                if name in bases:
                    fail(n, f"base {name} described twice")
                bases[name] = Base(name, parent, header, bool(copies))
                block = ("base", bases[name])
            elif head == "run":
                if len(words) != 2 or words[1] in runs:
                    fail(n, "expected: run <new name>")
                runs[words[1]] = []
                block = ("run", runs[words[1]])
            elif head == "tags":
                if len(words) < 3 or words[1] in tagsets:
                    fail(n, "expected: tags <new name> <Tag>...")
                tagsets[words[1]] = words[2:]
                block = ("tags", tagsets[words[1]])
            elif head == "element":
                m = re.fullmatch(r"element (\w+) : (\w+)( model)?", " ".join(words))
                if not m:
                    fail(n, "expected: element <Tag> : <Base> [model]")
                tag, base, model = m.groups()
                if base not in bases:
                    fail(n, f"unknown base {base}")
                if any(e.tag == tag for e in elements):
                    fail(n, f"element {tag} described twice")
                elements.append(Element(tag, bases[base], bool(model)))
                block = ("element", elements[-1])
            else:
                fail(n, f"unknown entry {head}")
            continue
        if block is None:
            fail(n, "indented line outside an entry")
        kind, target = block
        if kind == "base":
            bad = [w for w in words[1:] if w not in OPS]
            if len(words) < 2 or bad:
                fail(n, "expected: <attribute> notify|get|isSet|has...")
            target.ops.setdefault(words[0], set()).update(words[1:])
        elif kind == "run":
            expand_attr(n, words, target)
        elif kind == "tags":
            target.extend(words)
        else:  # element
            # a children list may go on over lines that start with a tag
            more = words[0][0].isupper() and target.children
            if words[0] == "children" or more:
                for w in words[0 if more else 1:]:
                    if w.startswith("@"):
                        if w[1:] not in tagsets:
                            fail(n, f"unknown tag list {w}")
                        target.children.extend(tagsets[w[1:]])
                    else:
                        target.children.append(w)
            elif words[0] == "like":
                other = next((e for e in elements if e.tag == words[1]), None) \
                    if len(words) == 2 else None
                if other is None:
                    fail(n, "expected: like <earlier element>")
                target.attrs.extend(other.attrs)
            else:
                expand_attr(n, words, target.attrs)

    kinds = {}
    for e in elements:
        if not e.attrs:
            raise DefError(f"{path}: element {e.tag} declares no attribute")
        seen = set()
        for a in e.attrs:
            if a.name in seen:
                raise DefError(f"{path}: element {e.tag} declares {a.name} twice")
            seen.add(a.name)
            first = kinds.setdefault(a.name, (a.kind, e.tag))
            if first[0] != a.kind:
                raise DefError(f"{path}: {a.name} is {a.kind} in {e.tag} "
                               f"but {first[0]} in {first[1]}")
        if len(set(e.children)) != len(e.children):
            raise DefError(f"{path}: element {e.tag} lists a child tag twice")
    for b in bases.values():
        b.parent_obj = bases.get(b.parent)
    return bases, elements


def cap(name):
    return name[0].upper() + name[1:]


def base_ops(base, name):
    ops = set()
    while base is not None:
        ops |= base.ops.get(name, set())
        base = base.parent_obj
    return ops


def copies(base):
    while base is not None:
        if base.copies:
            return True
        base = base.parent_obj
    return False


def file_stem(tag):
    return "aui" + tag.lower()


GET_TYPE = {"string": "const QString &", "integer": "int ", "boolean": "bool "}


def as_text(attr, member):
    if attr.kind == "string":
        return member
    if attr.kind == "integer":
        return f"QString::number({member})"
    return f"AuiStorage::boolText({member})"


def generate(e):
    cls = "Aui" + e.tag
    base = e.base
    bools = [a for a in e.attrs if a.kind == "boolean"]
    bit_of = {a.name: i for i, a in enumerate(bools)}
    set_bit = {a.name: len(bools) + i for i, a in enumerate(e.attrs)}
    words = (len(bools) + len(e.attrs) + 31) // 32

    def value(a):
        if a.kind == "boolean":
            return f"AuiStorage::testBit(m_bits, {bit_of[a.name]})"
        return "m_" + a.name

    def is_set(a):
        return f"AuiStorage::testBit(m_bits, {set_bit[a.name]})"

    atom = {a.name: attr_atom(a.name) for a in e.attrs}

    # ---- header
    h = ["// Generated by generate_elements.py from elements.def: do not edit.",
         "#pragma once", "", f'#include "{base.header}"', "",
         f"class {cls} : public {base.name}", "{", "public:",
         f"    {cls}(View *view, const NodePointer &parent, int id);",
         f"    ~{cls}() override;", "",
         "    void getAttribute(QString &value, const char *name) const override;",
         "    void storeAttribute(const char *name, const QString &value) override;",
         "    bool isAttributeSet(const char *name) const override;",
         "    const char *const *attributeNames() const override;",
         "    const char *attributeName(int index) const override;",
         "    int attributeCount() const override;",
         "    bool acceptsChild(const char *tag) const override;"]
    if copies(base):
        h.append("    void copyAttributesTo(const NodePointer &target) const override;")
    h.append("")
    c = ["// Generated by generate_elements.py from elements.def: do not edit.",
         f'#include "view/aui/{file_stem(e.tag)}.h"', "",
         '#include "view/aui/auistorage.h"', '#include "view/core/auivocabulary.h"', ""]

    inits = [f"{base.name}(view, parent, id, {tag_atom(e.tag)})"]
    for a in e.attrs:
        if a.kind == "string" and a.default is not None:
            inits.append(f"m_{a.name}({default_text(a.default)})")
        elif a.kind == "integer":
            inits.append(f"m_{a.name}({a.default or 0})")
    c += [f"{cls}::{cls}(View *view, const NodePointer &parent, int id)",
          "    : " + "\n    , ".join(inits), "{"]
    for a in bools:
        if a.default == "1":
            c.append(f"    AuiStorage::setBit(m_bits, {bit_of[a.name]}, true);")
    c += ["}", "", f"{cls}::~{cls}() = default;", ""]

    # by name: one chain of pointer comparisons in declaration order
    c += [f"void {cls}::getAttribute(QString &value, const char *name) const", "{"]
    for a in e.attrs:
        c += [f"    if (name == {atom[a.name]}) {{", f"        value = {as_text(a, value(a))};",
              "        return;", "    }"]
    c += ["    AuiStorage::dynamicValue(this, value, name);", "}", ""]

    c += [f"void {cls}::storeAttribute(const char *name, const QString &value)", "{"]
    for a in e.attrs:
        if a.kind == "string":
            store = f"m_{a.name} = value;"
        elif a.kind == "integer":
            store = f"m_{a.name} = AuiStorage::toInt(value);"
        else:
            store = f"AuiStorage::setBit(m_bits, {bit_of[a.name]}, AuiStorage::toBool(value));"
        c += [f"    if (name == {atom[a.name]}) {{", f"        {store}",
              f"        AuiStorage::setBit(m_bits, {set_bit[a.name]}, true);",
              "        return;", "    }"]
    c += ["    AuiStorage::storeDynamic(this, name, value);", "}", ""]

    c += [f"bool {cls}::isAttributeSet(const char *name) const", "{"]
    for a in e.attrs:
        c += [f"    if (name == {atom[a.name]})", f"        return {is_set(a)};"]
    c += ["    return AuiStorage::isDynamicSet(this, name);", "}", ""]

    # The name tables live inside the functions: the generated sources are
    # compiled as one, where tables of the same name at file level collide.
    c += [f"const char *const *{cls}::attributeNames() const", "{",
          "    static const char *const names[] = {",
          *[f"        {atom[a.name]}," for a in e.attrs], "        nullptr,", "    };",
          "    return names;", "}", "",
          f"const char *{cls}::attributeName(int index) const", "{",
          f"    return index >= 0 && index < {len(e.attrs)} ? {cls}::attributeNames()[index] : nullptr;",
          "}", "", f"int {cls}::attributeCount() const", "{", f"    return {len(e.attrs)};", "}", "",
          f"bool {cls}::acceptsChild(const char *tag) const", "{"]
    if e.children:
        c += ["    static const char *const children[] = {",
              *[f"        {tag_atom(t)}," for t in e.children], "    };",
              "    for (const char *child : children) {", "        if (tag == child)",
              "            return true;", "    }"]
    c += ["    return false;", "}", ""]

    if copies(base):
        c += [f"void {cls}::copyAttributesTo(const NodePointer &target) const", "{"]
        c += ["    if (!target)", "        return;"]
        for a in e.attrs:
            c += [f"    if ({is_set(a)})",
                  f"        target->attributeChanged({atom[a.name]}, {as_text(a, value(a))});"]
        c += ["}", ""]

    # typed accessors, declaration order; a base's declaration is overridden
    for a in e.attrs:
        have = base_ops(base, a.name)
        A = cap(a.name)
        sigs = {
            "notify": (f"void notify{A}()", "void", f"notify{A}()"),
            "get": (f"{GET_TYPE[a.kind]}get{A}() const", GET_TYPE[a.kind].strip(),
                    f"get{A}() const"),
            "isSet": (f"bool isSet{A}() const", "bool", f"isSet{A}() const"),
            "has": (f"bool has{A}() const", "bool", f"has{A}() const"),
        }
        bodies = {
            "notify": [f"    if ({is_set(a)})",
                       f"        attributeChanged({atom[a.name]}, {as_text(a, value(a))});"],
            "get": [f"    return {value(a)};"],
            "isSet": [f"    return {is_set(a)};"],
            "has": ["    return true;"],
        }
        for op in OPS:
            decl = sigs[op][0]
            h.append(f"    {decl} override;" if op in have else f"    virtual {decl};")
            ret = sigs[op][1]
            sep = "" if ret.endswith("&") else " "
            c += [f"{ret}{sep}{cls}::{sigs[op][2]}", "{", *bodies[op], "}", ""]

    h += ["", "protected:"]
    for a in e.attrs:
        if a.kind == "string":
            h.append(f"    QString m_{a.name};")
        elif a.kind == "integer":
            h.append(f"    int m_{a.name};")
    h += [f"    // boolean values ({len(bools)}), then one is-set bit per attribute "
          f"({len(e.attrs)})",
          f"    quint32 m_bits[{words}] = {{}};", "};", ""]
    return "\n".join(h), "\n".join(c)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if argv[1:2] in (["-h"], ["--help"]):
        sys.stdout.write(__doc__)
        return 0
    if len(argv) < 3 or argv[1].startswith("-") or any(a != "--list" for a in argv[3:]):
        sys.stderr.write(__doc__)
        return 2
    try:
        bases, elements = parse(argv[1])
    except DefError as err:
        sys.stderr.write(f"error: {err}\n")
        return 1
    names = [f for e in elements for f in (file_stem(e.tag) + ".h", file_stem(e.tag) + ".cpp")]
    names.append("auielements.h")
    if "--list" in argv[3:]:
        print(";".join(names))
        return 0
    out = os.path.join(argv[2], "view", "aui")
    os.makedirs(out, exist_ok=True)
    for e in elements:
        header, source = generate(e)
        write_if_changed(os.path.join(out, file_stem(e.tag) + ".h"), header)
        write_if_changed(os.path.join(out, file_stem(e.tag) + ".cpp"), source)
    umbrella = ["// Generated by generate_elements.py from elements.def: do not edit.",
                "#pragma once", ""]
    umbrella += [f'#include "view/aui/{file_stem(e.tag)}.h"' for e in elements]
    write_if_changed(os.path.join(out, "auielements.h"), "\n".join(umbrella) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
