#!/usr/bin/env python3
"""A small web server on 127.0.0.1 for the page download tests.

The update check's version files are under /update/: /update/v/TEXT/... is a
version file whose first line is TEXT (percent-decoded), /update/empty/... an
empty one, and /update/secret/TEXT/... the file TEXT only with the
Authorization header of user "upd" and password "s3cr3t-Pw" (401 otherwise).

Prints its port on the first line of standard output, serves the routes below
and stops when its standard input closes or after two minutes, whichever comes
first.
"""
import base64
import http.server
import os
import struct
import sys
import threading
import time
import urllib.parse
import zlib


def png(width, height, rgb):
    """A small picture of one colour, as PNG bytes."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


PICTURE = png(24, 16, (200, 40, 40))

UPDATE_SECRET = "Basic " + base64.b64encode(b"upd:s3cr3t-Pw").decode()

PAGE = b"""<!DOCTYPE html><html><head><title>Test</title>
<script type="application/ld+json">{"@context":"https://schema.org","@type":"Recipe",
"name":"Served Soup","recipeIngredient":["1 cup water","2 tsp salt"],
"recipeInstructions":"Boil the water.\\nAdd the salt."}</script></head><body></body></html>"""

PICTURE_PAGE = b"""<!DOCTYPE html><html><head><title>Test</title>
<script type="application/ld+json">{"@context":"https://schema.org","@type":"Recipe",
"name":"Pictured Pie","image":"PICTURE","recipeIngredient":["1 cup flour"],
"recipeInstructions":"Bake."}</script></head><body></body></html>"""


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_page(self, body, status=200, content_type="text/html; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, to):
        self.send_response(302)
        self.send_header("Location", to)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def version_file(self, path):
        parts = path.split("/")[2:]
        if len(parts) > 1 and parts[0] == "v":
            self.send_page(urllib.parse.unquote(parts[1]).encode() + b"\r\nnotes\r\n",
                           content_type="text/plain")
        elif parts and parts[0] == "empty":
            self.send_page(b"", content_type="text/plain")
        elif len(parts) > 1 and parts[0] == "secret":
            if self.headers.get("Authorization") == UPDATE_SECRET:
                self.send_page(urllib.parse.unquote(parts[1]).encode() + b"\r\n",
                               content_type="text/plain")
            else:
                self.send_page(b"who are you?", status=401, content_type="text/plain")
        else:
            self.send_page(b"unknown", status=404)

    def do_GET(self):
        path = self.path
        if path.startswith("/update/"):
            self.version_file(path)
        elif path == "/page":
            self.send_page(PAGE)
        elif path == "/redirect":
            self.redirect("/page")
        elif path.startswith("/chain/"):
            left = int(path.split("/")[2])
            self.redirect("/page" if left == 0 else "/chain/%d" % (left - 1))
        elif path == "/to-plain-http":
            self.redirect("http://recipes.example/page")
        elif path == "/missing":
            self.send_page(b"<html><body>Not here</body></html>", status=404)
        elif path == "/slow":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(PAGE)))
            self.end_headers()
            self.wfile.write(PAGE[:20])
            self.wfile.flush()
            # A byte now and then: never idle long, never done in time.
            try:
                for byte in PAGE[20:60]:
                    time.sleep(0.25)
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
            except OSError:
                pass
        elif path in ("/big", "/big-unannounced"):
            size = 50 * 1024 * 1024
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            if path == "/big":
                self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = b"<p>" + b"x" * 65530 + b"</p>"
            try:
                sent = 0
                while sent < size:
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except OSError:
                pass
        elif path == "/picture.png":
            self.send_page(PICTURE, content_type="image/png")
        elif path == "/not-a-picture":
            self.send_page(b"just words", content_type="image/jpeg")
        elif path.startswith("/with-picture/"):
            picture = path[len("/with-picture"):]
            self.send_page(PICTURE_PAGE.replace(b"PICTURE", picture.encode()))
        elif path == "/no-recipe":
            self.send_page(b"<html><head><title>Tips</title></head><body>None</body></html>")
        else:
            self.send_page(b"unknown", status=404)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    def watch_input():
        sys.stdin.read()
        os._exit(0)
    threading.Thread(target=watch_input, daemon=True).start()
    time.sleep(120)
    os._exit(0)


if __name__ == "__main__":
    main()
