"""A mail server on 127.0.0.1 for the mail tests.

usage: smtp_server.py MODE OUTFILE
  smtp     a real SMTP server (aiosmtpd) that accepts AUTH for the user "cook"
           with the password "secret pass" and appends every message it
           receives to OUTFILE as one JSON line
  close    greets and answers like a server, then closes the connection as
           soon as the message text starts
  garbage  answers every line with text that is no SMTP reply
Prints "READY <port>" once it listens.
"""
import asyncio
import json
import socket
import sys
import threading
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run_smtp(out):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult

    logins = {}

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            record = {
                "from": envelope.mail_from,
                "to": envelope.rcpt_tos,
                "data": envelope.original_content.decode("utf-8", "replace"),
                "login": logins.get(id(session)),
            }
            with open(out, "a", encoding="utf-8") as f:
                f.write(json.dumps(record) + "\n")
            return "250 Message accepted"

    def authenticator(server, session, envelope, mechanism, data):
        ok = data.login == b"cook" and data.password == b"secret pass"
        if ok:
            logins[id(session)] = data.login.decode()
        return AuthResult(success=ok)

    port = free_port()
    controller = Controller(Handler(), hostname="127.0.0.1", port=port,
                            authenticator=authenticator, auth_require_tls=False)
    controller.start()
    print("READY", port, flush=True)
    while True:
        time.sleep(3600)


def run_raw(mode):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(5)
    print("READY", server.getsockname()[1], flush=True)

    def serve(conn):
        with conn:
            f = conn.makefile("rb")
            if mode == "garbage":
                conn.sendall(b"hello there, this is no mail server\r\n")
                for _ in f:
                    conn.sendall(b"???\r\n")
                return
            conn.sendall(b"220 test ESMTP\r\n")
            for line in f:
                word = line.strip().upper()
                if word.startswith(b"EHLO"):
                    conn.sendall(b"250-test\r\n250 8BITMIME\r\n")
                elif word.startswith(b"DATA"):
                    conn.sendall(b"354 go on\r\n")
                    f.readline()
                    conn.shutdown(socket.SHUT_RDWR)
                    return
                else:
                    conn.sendall(b"250 OK\r\n")

    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    if sys.argv[1] == "smtp":
        run_smtp(sys.argv[2])
    else:
        run_raw(sys.argv[1])
