#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the download tests.

It listens on an ephemeral port, prints that port on one line once it is listening, and exits when its
standard input closes, so that a test which dies never leaves it behind.
"""

import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

OK_JSON = b'{"ok": true, "levels": [1, 2, 3]}'
MISSING_BODY = b"no such page: SECRET-404-BODY"
MALFORMED_BODY = b'{"ok": tru'
# Every byte value, NUL first: a picture must come back unchanged.
BINARY_BODY = bytes(range(256)) * 4

never = threading.Event()


class Handler(BaseHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def reply(self, status, body, content_type="application/octet-stream", length=True, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        # A body of its own, so that a client which kept it would show it.
        self.reply(302, b"redirect body", "text/plain", headers=[("Location", location)])

    def do_GET(self):
        parts = urlsplit(self.path)
        path = parts.path
        query = parse_qs(parts.query)
        try:
            if path == "/ok.json":
                self.reply(200, OK_JSON, "application/json")
            elif path == "/missing":
                self.reply(404, MISSING_BODY, "text/plain")
            elif path.startswith("/status/"):
                code = int(path[len("/status/"):])
                self.reply(code, b"" if code == 204 else b"status body", "text/plain", length=code != 204)
            elif path == "/malformed":
                self.reply(200, MALFORMED_BODY, "application/json")
            elif path == "/binary":
                self.reply(200, BINARY_BODY, "image/png")
            elif path == "/big":
                size = int(query.get("bytes", ["300000"])[0])
                # Without a Content-Length the body runs until the connection closes.
                with_length = query.get("length", ["yes"])[0] == "yes"
                self.reply(200, b"x" * size, "text/plain", length=with_length)
            elif path == "/hang":
                never.wait(60)
            elif path == "/slow-body":
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", "100")
                self.end_headers()
                for _ in range(100):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.1)
            elif path == "/redirect-ftp":
                self.redirect("ftp://127.0.0.1:%d/file.txt" % self.server.server_address[1])
            elif path == "/redirect-ok":
                self.redirect("/ok.json")
            elif path.startswith("/redirect-chain/"):
                left = int(path[len("/redirect-chain/"):])
                self.redirect("/ok.json" if left <= 1 else "/redirect-chain/%d" % (left - 1))
            else:
                self.reply(404, b"unknown route", "text/plain")
        except (BrokenPipeError, ConnectionResetError):
            # The client gave up, which is what several tests ask of it.
            pass


def exit_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=exit_when_stdin_closes, daemon=True).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
