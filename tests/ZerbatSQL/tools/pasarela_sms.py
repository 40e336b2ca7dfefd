# A stand-in for the SMS gateway's HTTP interface on loopback. It prints its
# port, then writes each request it gets (path, two header lines, raw body)
# as JSON lines to the file named by its first argument.
#   mode "ok": answers 200 with a small page; "500": answers 500 with a page;
#   "drop": promises a long answer and closes the connection halfway.
import json, sys
from http.server import BaseHTTPRequestHandler, HTTPServer

salida, modo = sys.argv[1], sys.argv[2]

class Pasarela(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a):
        pass
    def do_POST(self):
        largo = int(self.headers.get("Content-Length", "0"))
        cuerpo = self.rfile.read(largo)
        with open(salida, "a") as f:
            f.write(json.dumps({"path": self.path,
                                "type": self.headers.get("Content-type"),
                                "source": self.headers.get("X-RADUZ-SOURCE"),
                                "body": cuerpo.decode("latin-1")}) + "\n")
        if modo == "drop":
            self.send_response(200)
            self.send_header("Content-Length", "5000")
            self.end_headers()
            self.wfile.write(b"<html><body>medio")
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        estado = 500 if modo == "500" else 200
        pagina = ("<html><body><p>Pasarela %d</p></body></html>" % estado).encode()
        self.send_response(estado)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(pagina)))
        self.end_headers()
        self.wfile.write(pagina)

servidor = HTTPServer(("127.0.0.1", 0), Pasarela)
print(servidor.server_address[1], flush=True)
servidor.serve_forever()
