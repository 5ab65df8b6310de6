#!/usr/bin/env python3
"""Prints the events expat reports for an XML file as one JSON array.

usage: expat_events.py FILE

Events: ["D", name], ["P", target, data, pos], ["S", name, pos, [[attr, value], ...]],
["E", name], ["T", text], ["C", text, pos]. Adjacent text is joined.
"""
import json
import sys
import xml.parsers.expat


def main(path):
    events = []
    parser = xml.parsers.expat.ParserCreate()
    parser.ordered_attributes = True
    parser.buffer_text = True

    def text(data):
        if events and events[-1][0] == "T":
            events[-1][1] += data
        else:
            events.append(["T", data])

    def start(name, attrs):
        pairs = [[attrs[i], attrs[i + 1]] for i in range(0, len(attrs), 2)]
        events.append(["S", name, parser.CurrentByteIndex, pairs])

    parser.StartDoctypeDeclHandler = lambda name, *rest: events.append(["D", name])
    parser.ProcessingInstructionHandler = lambda target, data: events.append(
        ["P", target, data, parser.CurrentByteIndex])
    parser.StartElementHandler = start
    parser.EndElementHandler = lambda name: events.append(["E", name])
    parser.CharacterDataHandler = text
    parser.CommentHandler = lambda data: events.append(["C", data, parser.CurrentByteIndex])
    with open(path, "rb") as f:
        parser.Parse(f.read(), True)
    json.dump(events, sys.stdout)


if __name__ == "__main__":
    if sys.argv[1:2] in (["-h"], ["--help"]):
        sys.stdout.write(__doc__)
        sys.exit(0)
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.stderr.write(__doc__)
        sys.exit(2)
    main(sys.argv[1])
