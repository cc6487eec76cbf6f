#!/usr/bin/python3
"""A real SMTPS peer for the tests: aiosmtpd with TLS from the first byte and AUTH LOGIN.

usage: smtp_real.py CERT KEY OUT_DIR USER PASSWORD
Prints the port once it listens; for every mail received writes OUT_DIR/mail-N.json with
the envelope, the login used and the message as a MIME parser reads it. Stops on stdin EOF.
"""
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

cert, key, out_dir, user, password = sys.argv[1:6]
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)

logins = []


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (mechanism == "LOGIN" and isinstance(auth_data, LoginPassword)
          and auth_data.login == user.encode() and auth_data.password == password.encode())
    if ok:
        logins.append(auth_data.login.decode())
    return AuthResult(success=ok)


class Handler:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        partes = []
        texto = None
        for parte in msg.iter_parts():
            if parte.get_content_disposition() == "attachment":
                partes.append({"filename": parte.get_filename(),
                               "b64": base64.b64encode(parte.get_payload(decode=True)).decode()})
            elif parte.get_content_type() == "text/plain":
                texto = parte.get_content().replace("\r\n", "\n")
        registro = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": logins[-1] if logins else None,
            "to": str(msg["To"]),
            "from": str(msg["From"]),
            "subject": str(msg["Subject"]),
            "body": texto,
            "attachments": partes,
            "defects": [str(d) for p in msg.walk() for d in p.defects],
        }
        with open(os.path.join(out_dir, "mail-%d.json" % Handler.count), "w") as f:
            json.dump(registro, f)
        return "250 OK"


s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()

controller = Controller(Handler(), hostname="127.0.0.1", port=port, ssl_context=ctx,
                        authenticator=authenticator, auth_require_tls=False,
                        auth_exclude_mechanism=["PLAIN"])
controller.start()
print(port, flush=True)
try:
    sys.stdin.read()
finally:
    controller.stop()
