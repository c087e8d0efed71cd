#!/usr/bin/env python3
"""Serves the browser build: each file with its type, and its brotli or gzip copy (made by the
build) with Content-Encoding when the browser accepts it. Nothing is cached by the browser's
HTTP cache, so that the service worker alone decides which build plays."""
import argparse
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        if os.environ.get("ISLANDS_SERVE_QUIET") != "1":
            super().log_message(format, *args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        body, encoding = path, None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(path + suffix):
                body, encoding = path + suffix, enc
                break
        f = open(body, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1],
                                                   "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--bind", default="127.0.0.1")
    a.add_argument("--port", type=int, default=8080)
    a.add_argument("folder")
    args = a.parse_args()
    handler = lambda *h: Handler(*h, directory=args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    print(f"serving http://{args.bind}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
