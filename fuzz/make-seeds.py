#!/usr/bin/env python3
"""Writes the binary seeds of the framing and handshake fuzz targets: runtime
messages in the 9-byte frames of the AUI protocol, plain or as one zlib stream
per connection. The seeds are kept in the repository; run this again only to
change them:  python3 fuzz/make-seeds.py
"""

import argparse
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

AUI, PING, INTERRUPT, CLOSE, FILE_TRANSFER = 1, 2, 3, 4, 5

ROOT = b'om 0 {{an 0 UserInterface 0 {{name "app"}{runtimeStatus "interactive"}} {}}}\n'
FORM = (b'om 1 {{an 0 Window 1 {{name "w"}{text "Orders"}} {{Form 2 {{name "f"}} '
        b'{{Label 3 {{text "Name:"}} {}}{FormField 4 {{name "formonly.n"}{value "x"}} '
        b'{{Edit 5 {{width "10"}} {}}}}}}}}}}\n')
UPDATE = b'om 2 {{un 4 {{value "Smith \\"Jr\\""}}}{un 0 {{focus "4"}}}}\n'
STOP = b'meta Stop\n'


def header(payload, plain, kind):
    return struct.pack('>IIB', payload, plain, kind)


def plain_frame(message, kind=AUI):
    return header(len(message), len(message), kind) + message


class Deflater:
    """One deflate stream for a whole connection, flushed after each frame."""

    def __init__(self, level=6):
        self.stream = zlib.compressobj(level)

    def frame(self, message, kind=AUI):
        if not message:
            return header(0, 0, kind)
        payload = self.stream.compress(message) + self.stream.flush(zlib.Z_SYNC_FLUSH)
        return header(len(payload), len(message), kind) + payload


def compressed(messages):
    d = Deflater()
    return b''.join(d.frame(m, k) for m, k in messages)


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def plugin_seeds():
    # First byte: bit 0 inflation, bits 1-7 the pattern of reads.
    session = [(ROOT, AUI), (b'', PING), (FORM, AUI), (UPDATE, AUI), (STOP, AUI)]
    write('cbeauiplugin', 'plain-session', b'\x00' + b''.join(plain_frame(m, k) for m, k in session))
    write('cbeauiplugin', 'plain-session-small-reads',
          bytes([7 << 1]) + b''.join(plain_frame(m, k) for m, k in session))
    write('cbeauiplugin', 'zlib-session', b'\x01' + compressed(session))
    write('cbeauiplugin', 'zlib-session-small-reads', bytes([(5 << 1) | 1]) + compressed(session))
    # A line feed escaped by a backslash continues in the next frame.
    continued = plain_frame(b'om 3 {{un 3 {{text "one\\\n') + plain_frame(b'two"}}}}\n')
    write('cbeauiplugin', 'plain-continued', b'\x00' + continued)
    write('cbeauiplugin', 'zlib-file-transfer',
          b'\x01' + compressed([(b'\x00\x01binary\xff', FILE_TRANSFER), (ROOT, AUI),
                                (b'', CLOSE)]))
    # Header lengths that disagree with the payload.
    write('cbeauiplugin', 'zlib-wrong-length',
          b'\x01' + header(12, 900, AUI) + zlib.compress(b'om 1 {}\n')[:12])


def handshake_seeds():
    # First byte: bit 0 debug mode, bit 1 Omnivue, bit 2 through the
    # application server, bit 3 the key check refuses, bit 4 Ignore, bit 5 log
    # replay, bits 6-7 the pattern of reads.
    def meta(*pairs, word=b'Connection'):
        return (b'meta ' + word + b'{' +
                b''.join(b'{%s "%s"}' % (k, v) for k, v in pairs) + b'}\n')

    current = [(b'protocolVersion', b'102'), (b'interfaceVersion', b'110'),
               (b'runtimeVersion', b'3.20.05'), (b'encoding', b'UTF-8'),
               (b'procId', b'p7'), (b'programName', b'orders')]
    lines = ROOT + FORM + UPDATE + STOP
    session = [(ROOT, AUI), (FORM, AUI), (UPDATE, AUI), (STOP, AUI)]

    write('handshake', 'lines', b'\x00' + meta(*current, (b'encapsulation', b'0')) + lines)
    write('handshake', 'framed', b'\x00' + meta(*current, (b'encapsulation', b'1'),
                                                (b'filetransfer', b'1'))
          + b''.join(plain_frame(m, k) for m, k in session))
    write('handshake', 'framed-zlib-small-reads',
          bytes([0x80]) + meta(*current, (b'encapsulation', b'1'), (b'compression', b'zlib'))
          + compressed(session))
    write('handshake', 'legacy-debug', b'\x01' + b'meta Connection{}\n' + lines)
    write('handshake', 'interface-111-ignore',
          b'\x11' + meta((b'interfaceVersion', b'111')) + lines)
    write('handshake', 'interface-111-abort', b'\x00' + meta((b'interfaceVersion', b'111')))
    write('handshake', 'omnivue', b'\x02' + meta(*current, (b'compression', b'zlib')))
    write('handshake', 'omnivue-old-runtime',
          b'\x02' + meta((b'interfaceVersion', b'110'), (b'runtimeVersion', b'3.1 \\"b\\"}{x')))
    write('handshake', 'application-server',
          b'\x04' + meta((b'interfaceVersion', b'110'), (b'compression', b'zlib'),
                         (b'filetransferVersion', b'2')) + lines)
    write('handshake', 'key-refused',
          b'\x08' + b'meta Connection{{frontEndID abc-1}{interfaceVersion "110"}}\n' + lines)
    write('handshake', 'client-info-log-replay',
          b'\x20' + meta((b'version', b'110'), (b'procIdParent', b'p1'),
                         (b'procIdWaiting', b'p2'), word=b'ClientInfo') + lines)
    write('handshake', 'protocol-101', b'\x00' + meta((b'protocolVersion', b'101')))


if __name__ == '__main__':
    # Takes no arguments: anything given is answered before a seed is written.
    argparse.ArgumentParser(description=__doc__,
                            formatter_class=argparse.RawDescriptionHelpFormatter).parse_args()
    plugin_seeds()
    handshake_seeds()
