#!/usr/bin/python3
"""A small SMTP server with TLS from the first byte, for the support-mail test.

Usage: smtps_server.py CERT KEY PORTFILE OUTDIR
Listens on 127.0.0.1 (a free port, written to PORTFILE), accepts any login,
and stores every message it receives as OUTDIR/mail-N.eml together with
the envelope in OUTDIR/mail-N.env.
"""
import os
import socket
import ssl
import sys
import threading

cert, key, portfile, outdir = sys.argv[1:5]
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(5)
with open(portfile + ".tmp", "w") as f:
    f.write(str(srv.getsockname()[1]))
os.rename(portfile + ".tmp", portfile)
count = [0]
lock = threading.Lock()


def serve(raw):
    try:
        conn = ctx.wrap_socket(raw, server_side=True)
    except (ssl.SSLError, OSError):
        raw.close()
        return
    f = conn.makefile("rb")

    def send(line):
        conn.sendall((line + "\r\n").encode())

    send("220 vz-test ESMTP")
    env = []
    try:
        while True:
            line = f.readline()
            if not line:
                break
            cmd = line.decode("utf-8", "replace").rstrip("\r\n")
            up = cmd.upper()
            if up.startswith("EHLO") or up.startswith("HELO"):
                send("250-vz-test")
                send("250 AUTH PLAIN LOGIN")
            elif up.startswith("AUTH PLAIN"):
                if up.strip() == "AUTH PLAIN":
                    send("334 ")
                    f.readline()
                send("235 ok")
            elif up.startswith("AUTH LOGIN"):
                send("334 VXNlcm5hbWU6")
                f.readline()
                send("334 UGFzc3dvcmQ6")
                f.readline()
                send("235 ok")
            elif up.startswith("MAIL FROM") or up.startswith("RCPT TO"):
                env.append(cmd)
                send("250 ok")
            elif up == "DATA":
                send("354 go")
                data = b""
                while True:
                    l = f.readline()
                    if not l or l == b".\r\n":
                        break
                    data += l
                with lock:
                    count[0] += 1
                    n = count[0]
                with open(os.path.join(outdir, "mail-%d.eml" % n), "wb") as out:
                    out.write(data)
                with open(os.path.join(outdir, "mail-%d.env" % n), "w") as out:
                    out.write("\n".join(env) + "\n")
                env = []
                send("250 stored")
            elif up == "QUIT":
                send("221 bye")
                break
            else:
                send("250 ok")
    except (ssl.SSLError, OSError):
        pass
    conn.close()


while True:
    c, _ = srv.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
