#!/usr/bin/env python3
"""Serves the browser build (build/web) to phones on the local network.

    python3 tools/serve.py [FOLDER] [--port 8000] [--bind 0.0.0.0] [--cert FILE --key FILE]

Each file goes out as the smallest copy the browser takes: FILE.br or FILE.gz, which
tools/web.sh writes beside it, else the file itself. Python's standard library only.
"""

import argparse
import email.utils
import http.server
import os
import socket
import ssl
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}
# The precompressed copies, most compact first: a tie in the browser's preference goes to brotli.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted_weights(accept_encoding):
    """The browser's weight for each coding it names (`br;q=0.5` -> 0.5; `*` stands for the rest)."""
    weights = {}
    for item in (accept_encoding or "").split(","):
        name, _, params = item.strip().partition(";")
        if not name:
            continue
        weight = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.lower() == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        weights[name.strip().lower()] = weight
    return weights


def choose_encoding(accept_encoding, available):
    """The coding to send, among `available` ("br", "gzip"), or None for the file as it is.

    The browser's highest weight wins; a weight of 0 refuses that coding."""
    weights = accepted_weights(accept_encoding)
    best, best_weight = None, 0.0
    for name, _ in ENCODINGS:
        weight = weights.get(name, weights.get("*", 0.0))
        if name in available and weight > best_weight:
            best, best_weight = name, weight
    return best


def resolve(root, url_path):
    """The file under `root` that `url_path` names, or None: never a folder, never anything
    outside `root` (no `..`, no link that leads out)."""
    path = urllib.parse.unquote(urllib.parse.urlsplit(url_path).path)
    if "\0" in path or "\\" in path:
        return None
    parts = [part for part in path.split("/") if part]
    if any(part in (".", "..") for part in parts):
        return None
    if not parts:
        parts = ["index.html"]
    real_root = os.path.realpath(root)
    real = os.path.realpath(os.path.join(real_root, *parts))
    if os.path.commonpath([real_root, real]) != real_root or not os.path.isfile(real):
        return None
    return real


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    server_version = "tolvaren-serve"
    # One connection for all of a page's files: a phone on a slow link saves a round trip each.
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.send(with_body=True)

    def do_HEAD(self):
        self.send(with_body=False)

    def send(self, with_body):
        file = resolve(self.root, self.path)
        if file is None:
            self.send_error(404)
            return
        copies = {name: file + suffix for name, suffix in ENCODINGS
                  if os.path.isfile(file + suffix)}
        encoding = choose_encoding(self.headers.get("Accept-Encoding"), copies)
        body = copies.get(encoding, file)
        stat = os.stat(body)
        tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-" + encoding if encoding else "")
        self.send_response(304 if self.unchanged(tag, stat.st_mtime) else 200)
        # The build keeps its file names from one build to the next, so nothing may be kept
        # unasked: every use checks with us (a 304 costs a round trip, no body) and a new build
        # is seen at once.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if self.status == 304:
            self.end_headers()
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if with_body:
            with open(body, "rb") as source:
                self.wfile.write(source.read())

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def unchanged(self, tag, modified):
        """Whether the browser's copy is this one: its tag (If-None-Match), else its date."""
        tags = self.headers.get("If-None-Match")
        if tags is not None:
            return tag in [t.strip() for t in tags.split(",")] or tags.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            return int(modified) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def phone_addresses(bind):
    """The addresses a phone on the same network can reach the server at."""
    if bind not in ("0.0.0.0", "", "::"):
        return [bind]
    found = set()
    try:
        found.update(socket.gethostbyname_ex(socket.gethostname())[2])
    except OSError:
        pass
    try:
        # A datagram socket "connected" to an outside address sends nothing; it only picks the
        # interface the machine would route through.
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))
            found.add(probe.getsockname()[0])
    except OSError:
        pass
    outside = sorted(a for a in found if not a.startswith("127."))
    return outside or ["127.0.0.1"]


def make_server(folder, bind, port, cert=None, key=None, quiet=False):
    handler = type("FolderHandler", (Handler,), {"root": os.path.abspath(folder)})
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    server.quiet = quiet
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serves the browser build on the local network.")
    parser.add_argument("folder", nargs="?", default=os.path.join(here, "..", "build", "web"))
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="0.0.0.0", help="address to listen on (default: every one)")
    parser.add_argument("--cert", help="certificate (PEM) for https: phones install and play offline "
                                       "only from https or localhost")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args(argv)
    if bool(args.cert) != bool(args.key):
        parser.error("--cert and --key go together")
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        parser.error(f"{args.folder} holds no index.html (build it with tools/web.sh)")
    server = make_server(args.folder, args.bind, args.port, args.cert, args.key, args.quiet)
    scheme = "https" if args.cert else "http"
    port = server.server_address[1]
    print(f"serving {os.path.realpath(args.folder)}; on a phone open:", flush=True)
    for address in phone_addresses(args.bind):
        print(f"  {scheme}://{address}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main(sys.argv[1:])
