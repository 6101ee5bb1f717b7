#!/usr/bin/env python3
"""A small web server on 127.0.0.1 for the update check's tests.

Prints its port on the first line of standard output and stops when its
standard input closes or after two minutes. Routes:

  /v/TEXT/...       a version file whose first line is TEXT (percent-decoded)
  /empty/...        an empty version file
  /secret/TEXT/...  the version file TEXT, only with the Authorization header
                    of user "upd" and password "s3cr3t-Pw"; 401 otherwise
  anything else     404
"""
import base64
import http.server
import os
import sys
import threading
import time
import urllib.parse

SECRET = "Basic " + base64.b64encode(b"upd:s3cr3t-Pw").decode()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_body(self, body, status=200):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = self.path.split("/")
        if len(parts) > 2 and parts[1] == "v":
            self.send_body(urllib.parse.unquote(parts[2]).encode() + b"\r\nnotes\r\n")
        elif len(parts) > 1 and parts[1] == "empty":
            self.send_body(b"")
        elif len(parts) > 2 and parts[1] == "secret":
            if self.headers.get("Authorization") == SECRET:
                self.send_body(urllib.parse.unquote(parts[2]).encode() + b"\r\n")
            else:
                self.send_body(b"who are you?", status=401)
        else:
            self.send_body(b"unknown", status=404)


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
