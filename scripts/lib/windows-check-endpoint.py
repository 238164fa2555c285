#!/usr/bin/env python3

# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

"""The registration endpoint for scripts/windows-installer-check: HTTPS on
127.0.0.1:<port> with the tests' server certificate, answering every POST
with 201 and appending one JSON line per request to a file. While a file
<requests.jsonl>.hold exists, a request is recorded and then held without an
answer until that file is removed, when its connection is closed: a
registration in flight for as long as the check needs. It creates the ready
file once it listens and stops by itself after a time limit.

Usage: windows-check-endpoint.py <port> <cert.pem> <key.pem> <requests.jsonl> <ready file> <seconds>
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time


def main():
    port, cert, key, requests_file, ready_file, limit = sys.argv[1:7]

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            record = {
                "path": self.path,
                "contentType": self.headers.get("Content-Type", ""),
                "authorization": self.headers.get("Authorization", ""),
                "body": body.decode("utf-8", "replace"),
            }
            held = os.path.exists(requests_file + ".hold")
            record["held"] = held
            with open(requests_file, "a", encoding="utf-8") as out:
                out.write(json.dumps(record) + "\n")
            if held:
                while os.path.exists(requests_file + ".hold"):
                    time.sleep(0.05)
                self.close_connection = True
                return
            answer = b'{"ok":true}'
            self.send_response(201)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(ready_file, "w", encoding="ascii") as out:
        out.write(str(server.server_address[1]))
    threading.Timer(float(limit), server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
