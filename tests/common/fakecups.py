#!/usr/bin/env python3
"""A printing system for the tests: IPP over HTTP on the loopback, enough of
it for libcups to list printers, describe one, name the default one and take
a job.

Prints "PORT n" when it listens, then one line a request: "REQUEST <op>
<printer-uri or path>", and "JOB <printer> <bytes>" for a document taken.

  --printers N     printers "fake-0" .. "fake-(N-1)"
  --default NAME   the default printer (none without it)
  --refuse-jobs    Create-Job and Print-Job answer client-error-not-found
  --silent         read every request, answer none (connections stay open)

A GET of "/silence?seconds=S" is answered, and the requests of the next S
seconds are not (their connections are closed after them).
"""

import argparse
import socket
import struct
import sys
import threading
import time

OPERATIONS = {
    0x0002: "Print-Job",
    0x0005: "Create-Job",
    0x0006: "Send-Document",
    0x0008: "Cancel-Job",
    0x0009: "Get-Job-Attributes",
    0x000A: "Get-Jobs",
    0x000B: "Get-Printer-Attributes",
    0x4001: "CUPS-Get-Default",
    0x4002: "CUPS-Get-Printers",
}

OK = 0x0000
NOT_FOUND = 0x0406

lock = threading.Lock()
held = []
silent_until = 0.0


def say(line):
    with lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def attribute(tag, name, value):
    if tag == 0x22:
        data = struct.pack(">B", value)
    elif isinstance(value, int):
        data = struct.pack(">i", value)
    else:
        data = value.encode()
    return struct.pack(">BH", tag, len(name)) + name.encode() + struct.pack(">H", len(data)) + data


def parse_request(body):
    """Operation id, request id, operation attributes as a dict of texts,
    and the document data after the attributes."""
    if len(body) < 9:
        return None
    _, op, request_id = struct.unpack(">HHI", body[:8])
    pos = 8
    attrs = {}
    name = ""
    while pos < len(body):
        tag = body[pos]
        pos += 1
        if tag == 0x03:
            break
        if tag < 0x10:
            continue
        (length,) = struct.unpack(">H", body[pos:pos + 2])
        pos += 2
        if length:
            name = body[pos:pos + length].decode(errors="replace")
        pos += length
        (length,) = struct.unpack(">H", body[pos:pos + 2])
        pos += 2
        attrs.setdefault(name, body[pos:pos + length].decode(errors="replace"))
        pos += length
    return op, request_id, attrs, body[pos:]


class Cups:
    def __init__(self, options, port):
        self.names = ["fake-%d" % i for i in range(options.printers)]
        self.default = options.default
        self.refuse = options.refuse_jobs
        self.port = port
        self.next_job = 1

    def printer_group(self, name):
        uri = "ipp://127.0.0.1:%d/printers/%s" % (self.port, name)
        return (b"\x04" +
                attribute(0x42, "printer-name", name) +
                attribute(0x45, "printer-uri-supported", uri) +
                attribute(0x45, "device-uri", "file:///dev/null") +
                attribute(0x41, "printer-info", name) +
                attribute(0x41, "printer-location", "") +
                attribute(0x41, "printer-make-and-model", "Fake Printer") +
                attribute(0x23, "printer-state", 3) +
                attribute(0x44, "printer-state-reasons", "none") +
                attribute(0x22, "printer-is-accepting-jobs", 1) +
                attribute(0x22, "printer-is-shared", 0) +
                # A local queue that prints copies itself.
                attribute(0x23, "printer-type", 0x0008 | 0x0004))

    def answer(self, op, request_id, attrs, data):
        groups = b""
        status = OK
        uri = attrs.get("printer-uri", "")
        name = uri.rsplit("/", 1)[-1]
        if op == 0x4002:
            groups = b"".join(self.printer_group(n) for n in self.names)
        elif op == 0x4001:
            if self.default in self.names:
                groups = self.printer_group(self.default)
            else:
                status = NOT_FOUND
        elif op == 0x000B:
            if name in self.names:
                groups = self.printer_group(name)
            else:
                status = NOT_FOUND
        elif op in (0x0002, 0x0005):
            if self.refuse or name not in self.names:
                status = NOT_FOUND
            else:
                with lock:
                    job = self.next_job
                    self.next_job += 1
                groups = (b"\x02" + attribute(0x21, "job-id", job) +
                          attribute(0x23, "job-state", 3))
                if op == 0x0002:
                    say("JOB %s %d" % (name, len(data)))
        elif op == 0x0006:
            say("JOB %s %d" % (attrs.get("job-printer", name), len(data)))
        head = struct.pack(">BBHI", 2, 0, status, request_id)
        head += (b"\x01" + attribute(0x47, "attributes-charset", "utf-8") +
                 attribute(0x48, "attributes-natural-language", "en"))
        return head + groups + b"\x03"


def read_head(stream):
    lines = []
    while True:
        line = stream.readline(65536)
        if not line:
            return None
        if line in (b"\r\n", b"\n"):
            return lines
        lines.append(line.decode("latin-1").rstrip("\r\n"))


def read_body(stream, headers):
    if headers.get("transfer-encoding", "").lower() == "chunked":
        body = b""
        while True:
            size = int(stream.readline(1024).split(b";")[0].strip() or b"0", 16)
            if size == 0:
                read_head(stream)
                return body
            body += stream.read(size)
            stream.readline(1024)
    return stream.read(int(headers.get("content-length", "0")))


def serve(connection, cups, always_silent):
    global silent_until
    stream = connection.makefile("rb")
    silent = always_silent
    try:
        while True:
            lines = read_head(stream)
            if not lines:
                return
            method, path = lines[0].split(" ")[:2]
            headers = {}
            for line in lines[1:]:
                key, _, value = line.partition(":")
                headers[key.strip().lower()] = value.strip()
            if headers.get("expect", "").lower() == "100-continue" and not silent:
                connection.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
            body = read_body(stream, headers) if method == "POST" else b""
            request = parse_request(body) if method == "POST" else None
            if request:
                op, request_id, attrs, data = request
                say("REQUEST %s %s" % (OPERATIONS.get(op, "0x%04x" % op),
                                       attrs.get("printer-uri", path)))
            else:
                say("REQUEST %s %s" % (method, path))
            if path.startswith("/silence?seconds="):
                with lock:
                    silent_until = time.monotonic() + float(path.split("=", 1)[1])
                connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")
                continue
            pause = silent_until - time.monotonic()
            if pause > 0 and not silent:
                time.sleep(pause)
                return
            if silent:
                with lock:
                    held.append(connection)
                # Never answers; the peer may still send more.
                while stream.read(65536):
                    pass
                return
            if request:
                payload = cups.answer(op, request_id, attrs, data)
                status = "200 OK"
                kind = "application/ipp"
            else:
                payload = b""
                status = "404 Not Found"
                kind = "text/plain"
            connection.sendall(("HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n"
                                % (status, kind, len(payload))).encode() + payload)
    except (OSError, ValueError):
        return
    finally:
        if not always_silent:
            connection.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--printers", type=int, default=0)
    parser.add_argument("--default", default="")
    parser.add_argument("--refuse-jobs", action="store_true")
    parser.add_argument("--silent", action="store_true")
    options = parser.parse_args()
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(64)
    port = server.getsockname()[1]
    cups = Cups(options, port)
    say("PORT %d" % port)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, cups, options.silent),
                         daemon=True).start()


if __name__ == "__main__":
    main()
