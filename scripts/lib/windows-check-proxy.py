#!/usr/bin/env python3

# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

"""The school's proxy for scripts/windows-installer-check: an HTTP proxy on
127.0.0.1:<port> (0: any free port) that takes CONNECT only, as proxies in
front of HTTPS do. It appends one JSON line per request to a file (method,
target and User-Agent) and tunnels a CONNECT to 127.0.0.1 at the port it
names, whatever the host name: the endpoint's name needs no resolver, and
without the proxy it cannot be reached at all. Once it listens it creates the
ready file, holding its port, and it stops by itself after a time limit.

Usage: windows-check-proxy.py <port> <connects.jsonl> <ready file> <seconds>
"""
import json
import os
import socket
import socketserver
import sys
import threading


def pipe(source, target):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    finally:
        for end in (source, target):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def refuse(client, status):
    client.sendall(b"HTTP/1.1 " + status + b"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")


def main():
    port, connects_file, ready_file, limit = sys.argv[1:5]
    lock = threading.Lock()

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            client = self.request
            head = b""
            while b"\r\n\r\n" not in head:
                data = client.recv(4096)
                if not data:
                    return
                head += data
                if len(head) > 65536:
                    return
            head, early = head.split(b"\r\n\r\n", 1)
            lines = head.decode("latin-1").split("\r\n")
            method, target = (lines[0].split(" ") + ["", ""])[:2]
            headers = {}
            for line in lines[1:]:
                name, _, value = line.partition(":")
                headers[name.strip().lower()] = value.strip()
            with lock, open(connects_file, "a", encoding="utf-8") as out:
                out.write(json.dumps({"method": method, "target": target,
                                      "userAgent": headers.get("user-agent", "")}) + "\n")
            if method != "CONNECT":
                refuse(client, b"405 Method Not Allowed")
                return
            port = target.rpartition(":")[2]
            try:
                upstream = socket.create_connection(("127.0.0.1", int(port)), timeout=10)
                upstream.settimeout(None)
            except (ValueError, OSError):
                refuse(client, b"502 Bad Gateway")
                return
            client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            if early:
                upstream.sendall(early)
            back = threading.Thread(target=pipe, args=(upstream, client), daemon=True)
            back.start()
            pipe(client, upstream)
            back.join()
            upstream.close()

    class Server(socketserver.ThreadingTCPServer):
        allow_reuse_address = True
        daemon_threads = True

    server = Server(("127.0.0.1", int(port)), Handler)
    # Written whole before it appears: the check reads the port as soon as the
    # file exists.
    with open(ready_file + ".part", "w", encoding="ascii") as out:
        out.write(str(server.server_address[1]))
    os.replace(ready_file + ".part", ready_file)
    threading.Timer(float(limit), server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
