#!/usr/bin/env python3
"""What tools/serve.py sends: which copy for which Accept-Encoding, the headers a phone's cache
needs, and nothing from outside its folder."""

import http.client
import os
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import serve  # noqa: E402


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        top = cls.scratch.name
        cls.folder = os.path.join(top, "web")
        os.makedirs(os.path.join(cls.folder, "sub"))
        files = {"index.html": b"<!doctype html>", "tolvaren.wasm": b"wasm" * 100,
                 "tolvaren.wasm.br": b"BR", "tolvaren.wasm.gz": b"GZIP",
                 "tolvaren.js": b"js" * 50, "tolvaren.js.gz": b"GZ",
                 "manifest.webmanifest": b"{}", "sub/icon.png": b"png"}
        for name, body in files.items():
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(body)
        with open(os.path.join(top, "secret.txt"), "wb") as f:
            f.write(b"not for phones")
        os.symlink(os.path.join(top, "secret.txt"), os.path.join(cls.folder, "out.txt"))
        os.symlink(os.path.join(cls.folder, "index.html"), os.path.join(cls.folder, "in.html"))
        cls.server = serve.make_server(cls.folder, "127.0.0.1", 0, quiet=True)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.scratch.cleanup()

    def request(self, path, method="GET", **headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1])
        connection.request(method, path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_the_copy_follows_the_browsers_accept_encoding(self):
        cases = [  # path, Accept-Encoding, body, Content-Encoding
            ("/tolvaren.wasm", "gzip, deflate, br", b"BR", "br"),
            ("/tolvaren.wasm", "gzip", b"GZIP", "gzip"),
            ("/tolvaren.wasm", None, b"wasm" * 100, None),
            ("/tolvaren.wasm", "identity", b"wasm" * 100, None),
            ("/tolvaren.wasm", "br;q=0, gzip", b"GZIP", "gzip"),
            ("/tolvaren.wasm", "gzip;q=0.8, br;q=0.2", b"GZIP", "gzip"),
            ("/tolvaren.wasm", "*", b"BR", "br"),
            ("/tolvaren.wasm", "*;q=0", b"wasm" * 100, None),
            ("/tolvaren.js", "br, gzip", b"GZ", "gzip"),
            ("/tolvaren.js", "br", b"js" * 50, None),
            ("/", "br, gzip", b"<!doctype html>", None),
        ]
        for path, accept, body, encoding in cases:
            with self.subTest(path=path, accept=accept):
                headers = {"Accept-Encoding": accept} if accept is not None else {}
                response, got = self.request(path, **headers)
                self.assertEqual(response.status, 200)
                self.assertEqual(got, body)
                self.assertEqual(response.getheader("Content-Encoding"), encoding)
                self.assertEqual(response.getheader("Content-Length"), str(len(body)))
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_each_kind_of_file_says_what_it_is(self):
        cases = [("/", "text/html"), ("/tolvaren.wasm", "application/wasm"),
                 ("/tolvaren.js", "text/javascript"), ("/sub/icon.png", "image/png"),
                 ("/manifest.webmanifest", "application/manifest+json")]
        for path, kind in cases:
            with self.subTest(path=path):
                response, _ = self.request(path, **{"Accept-Encoding": "br"})
                self.assertEqual(response.getheader("Content-Type").split(";")[0], kind)

    def test_nothing_outside_the_folder_nor_a_folder_listing(self):
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt",
                     "/out.txt", "/sub/", "/sub", "/missing.js", "/..%2fsecret.txt",
                     "/%00index.html"]:
            with self.subTest(path=path):
                response, body = self.request(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"not for phones", body)
                self.assertNotIn(b"icon.png", body)
        response, body = self.request("/in.html")
        self.assertEqual((response.status, body), (200, b"<!doctype html>"))

    def test_an_unchanged_file_is_not_sent_again_and_a_changed_one_is(self):
        first, _ = self.request("/tolvaren.wasm", **{"Accept-Encoding": "br"})
        self.assertEqual(first.getheader("Cache-Control"), "no-cache")
        tag, modified = first.getheader("ETag"), first.getheader("Last-Modified")
        again, body = self.request("/tolvaren.wasm", **{"Accept-Encoding": "br", "If-None-Match": tag})
        self.assertEqual((again.status, body), (304, b""))
        self.assertEqual(again.getheader("ETag"), tag)
        dated, body = self.request("/tolvaren.wasm", **{"Accept-Encoding": "br", "If-Modified-Since": modified})
        self.assertEqual((dated.status, body), (304, b""))
        # The gzip copy is another body: the brotli copy's tag does not stand for it.
        other, body = self.request("/tolvaren.wasm", **{"Accept-Encoding": "gzip", "If-None-Match": tag})
        self.assertEqual((other.status, body), (200, b"GZIP"))
        path = os.path.join(self.folder, "tolvaren.wasm.br")
        stat = os.stat(path)
        os.utime(path, ns=(stat.st_atime_ns, stat.st_mtime_ns + 5_000_000_000))
        rebuilt, body = self.request("/tolvaren.wasm", **{"Accept-Encoding": "br", "If-None-Match": tag})
        self.assertEqual((rebuilt.status, body), (200, b"BR"))
        self.assertNotEqual(rebuilt.getheader("ETag"), tag)

    def test_head_sends_the_headers_without_the_body(self):
        response, body = self.request("/tolvaren.wasm", method="HEAD", **{"Accept-Encoding": "br"})
        self.assertEqual((response.status, body), (200, b""))
        self.assertEqual(response.getheader("Content-Length"), "2")
        self.assertEqual(response.getheader("Content-Encoding"), "br")


if __name__ == "__main__":
    unittest.main()
