"""A small SMTP server for the tests, on 127.0.0.1.

Prints "PORT <n>" once it listens, then one JSON line per message it accepts:
the envelope, the raw data and the message as Python's mail parser reads it
(decoded headers, text and HTML bodies, attachments), so the tests check what
a mail client would see.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import hashlib
import hmac
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--refuse", action="append", default=[],
                   help="recipient address answered with 550")
    p.add_argument("--user", default="", help="AUTH required with this login")
    p.add_argument("--password", default="")
    p.add_argument("--cert", default="", help="certificate for STARTTLS / TLS")
    p.add_argument("--key", default="")
    p.add_argument("--implicit-tls", action="store_true",
                   help="TLS from the first byte instead of STARTTLS")
    return p.parse_args()


def describe(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    headers = [[name, str(value)] for name, value in msg.items()]
    text = html = None
    attachments = []
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            attachments.append({
                "filename": part.get_filename() or "",
                "content_type": part.get_content_type(),
                "data_b64": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
            })
        elif part.get_content_type() == "text/plain" and text is None:
            text = part.get_content()
        elif part.get_content_type() == "text/html" and html is None:
            html = part.get_content()
    return {"headers": headers, "text": text, "html": html, "attachments": attachments}


class Handler:
    def __init__(self, args):
        self.refused = {a.lower() for a in args.refuse}
        self.user = args.user.encode()
        self.password = args.password.encode()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth_mechanism": getattr(session, "om_mechanism", ""),
            "auth_login": (session.login_data or b"").decode(errors="replace")
                          if isinstance(session.login_data, bytes) else "",
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "data_b64": base64.b64encode(envelope.original_content).decode(),
        }
        try:
            record.update(describe(envelope.original_content))
        except Exception as error:  # a message Python cannot read is still recorded
            record["parse_error"] = str(error)
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()
        return "250 Message accepted for delivery"

    def check(self, session, mechanism, login, password):
        if login == self.user and password == self.password:
            session.om_mechanism = mechanism
            return AuthResult(success=True, auth_data=LoginPassword(login, password))
        return AuthResult(success=False, handled=False)

    def authenticator(self, server, session, envelope, mechanism, auth_data):
        return self.check(session, mechanism, auth_data.login, auth_data.password)

    async def auth_CRAM__MD5(self, server, args):
        challenge = ("<%s@omtest>" % os.urandom(8).hex()).encode()
        answer = await server.challenge_auth(challenge)
        if not isinstance(answer, bytes) or b" " not in answer:
            return AuthResult(success=False)
        login, digest = answer.rsplit(b" ", 1)
        expected = hmac.new(self.password, challenge, hashlib.md5).hexdigest().encode()
        if login == self.user and hmac.compare_digest(digest, expected):
            server.session.om_mechanism = "CRAM-MD5"
            return AuthResult(success=True, auth_data=LoginPassword(login, b""))
        return AuthResult(success=False, handled=False)

    async def auth_XOAUTH2(self, server, args):
        if len(args) > 1:
            blob = base64.b64decode(args[1])
        else:
            blob = await server.challenge_auth("")
            if not isinstance(blob, bytes):
                return AuthResult(success=False)
        fields = dict(f.split(b"=", 1) for f in blob.split(b"\x01") if b"=" in f)
        token = fields.get(b"auth", b"").removeprefix(b"Bearer ")
        return self.check(server.session, "XOAUTH2", fields.get(b"user", b""), token)


async def main():
    args = parse_args()
    handler = Handler(args)
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def factory():
        return SMTP(handler,
                    hostname="omtest.localhost",
                    tls_context=None if args.implicit_tls else context,
                    auth_required=bool(args.user),
                    auth_require_tls=False,
                    authenticator=handler.authenticator if args.user else None)

    server = await asyncio.get_running_loop().create_server(
        factory, "127.0.0.1", 0, ssl=context if args.implicit_tls else None)
    sys.stdout.write("PORT %d\n" % server.sockets[0].getsockname()[1])
    sys.stdout.flush()
    # The test closes our standard input (or ends us) when it is done.
    reader = asyncio.StreamReader()
    await asyncio.get_running_loop().connect_read_pipe(
        lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    while await reader.read(4096):
        pass
    server.close()


if __name__ == "__main__":
    import logging, warnings
    logging.disable(logging.CRITICAL)
    warnings.simplefilter("ignore")
    asyncio.run(main())
