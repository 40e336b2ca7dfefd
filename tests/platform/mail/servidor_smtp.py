# An SMTP server for the mail sender's tests: STARTTLS with a certificate made
# for 127.0.0.1, optional AUTH (one account), every message written as a .eml
# file into the folder given. Prints its port, then serves until stdin closes.
import argparse, os, socket, ssl, subprocess, sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

p = argparse.ArgumentParser()
p.add_argument("--dir", required=True)
p.add_argument("--user", default="")
p.add_argument("--password", default="")
p.add_argument("--require-tls", action="store_true")
a = p.parse_args()

cert, key = os.path.join(a.dir, "cert.pem"), os.path.join(a.dir, "key.pem")
if not os.path.exists(cert):
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, capture_output=True)
contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
contexto.load_cert_chain(cert, key)


class Guardar:
    def __init__(self):
        self.n = 0

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        with open(os.path.join(a.dir, "m%d.eml" % self.n), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(os.path.join(a.dir, "m%d.tls" % self.n), "w") as f:
            f.write("tls" if session.ssl else "plano")
        return "250 OK"


def autenticar(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == a.user and auth_data.password.decode() == a.password
    return AuthResult(success=ok, handled=False)


s = socket.socket()
s.bind(("127.0.0.1", 0))
puerto = s.getsockname()[1]
s.close()
extra = {}
if a.user:
    extra = dict(authenticator=autenticar, auth_required=True, auth_require_tls=True)
c = Controller(Guardar(), hostname="127.0.0.1", port=puerto, tls_context=contexto,
               require_starttls=a.require_tls, **extra)
c.start()
print(puerto, flush=True)
sys.stdin.read()
c.stop()
