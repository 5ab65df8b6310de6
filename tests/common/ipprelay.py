#!/usr/bin/env python3
"""An IPP relay for the tests: passes every request on to a printing system
(a cupsd or fakecups.py) and its answer back, but holds the requests that
hand over a job: it reads them whole and never answers, as a printing
system does that answers the check and then stalls.

Prints "PORT n" when it listens, then "REQUEST <op>" for each request passed
on and "HELD <op>" for each request held.

  --upstream HOST:PORT   the printing system behind it
  --hold OP,OP           operations held (Create-Job,Print-Job by default;
                         a request that is no IPP operation goes by its
                         method: GET)
  --after N              passes N requests on, then holds every later one
"""

import argparse
import socket
import struct
import sys
import threading

# The same HTTP framing as the printing system it stands in front of.
from fakecups import OPERATIONS, read_body, read_head

lock = threading.Lock()
held = []
passed = 0


def say(line):
    with lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def forward(upstream, method, path, headers, body):
    """The upstream's answer to one request, whole, or None."""
    host, port = upstream
    with socket.create_connection((host, port), timeout=30) as out:
        head = "%s %s HTTP/1.1\r\n" % (method, path)
        for key, value in headers.items():
            if key in ("transfer-encoding", "content-length", "connection", "expect"):
                continue
            head += "%s: %s\r\n" % (key, value)
        head += "Content-Length: %d\r\nConnection: close\r\n\r\n" % len(body)
        out.sendall(head.encode("latin-1") + body)
        stream = out.makefile("rb")
        while True:
            lines = read_head(stream)
            if lines is None:
                return None
            status = lines[0].split(" ")
            if len(status) > 1 and status[1] == "100":
                continue
            break
        answer = {}
        for line in lines[1:]:
            key, _, value = line.partition(":")
            answer[key.strip().lower()] = value.strip()
        if "content-length" in answer or answer.get("transfer-encoding", "").lower() == "chunked":
            payload = read_body(stream, answer)
        else:
            payload = stream.read()
        kind = answer.get("content-type", "application/ipp")
        return ("%s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n"
                % (lines[0], kind, len(payload))).encode("latin-1") + payload


def holds(name, hold, after):
    """Whether the request is held; counts it as passed on otherwise."""
    global passed
    with lock:
        if name in hold or (after is not None and passed >= after):
            return True
        passed += 1
        return False


def serve(connection, upstream, hold, after):
    stream = connection.makefile("rb")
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
            if headers.get("expect", "").lower() == "100-continue":
                connection.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
            body = read_body(stream, headers) if method == "POST" else b""
            op = struct.unpack(">H", body[2:4])[0] if len(body) >= 8 else None
            name = OPERATIONS.get(op, "0x%04x" % op) if op is not None else method
            if holds(name, hold, after):
                say("HELD %s" % name)
                with lock:
                    held.append(connection)
                # Never answers; the peer may still send more.
                while stream.read(65536):
                    pass
                return
            say("REQUEST %s" % name)
            answer = forward(upstream, method, path, headers, body)
            if answer is None:
                return
            connection.sendall(answer)
    except (OSError, ValueError):
        return


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--upstream", required=True)
    parser.add_argument("--hold", default="Create-Job,Print-Job")
    parser.add_argument("--after", type=int)
    options = parser.parse_args()
    host, _, port = options.upstream.rpartition(":")
    upstream = (host, int(port))
    hold = set(options.hold.split(","))
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(64)
    say("PORT %d" % server.getsockname()[1])
    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, upstream, hold, options.after), daemon=True).start()


if __name__ == "__main__":
    main()
