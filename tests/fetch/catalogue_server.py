#!/usr/bin/env python3
"""A small web server on 127.0.0.1 for the tests of `cometeph update`.

    catalogue_server.py CATALOGUE [--tls CERT KEY]

Prints the port it listens on, then serves until killed.  Each path is one
behaviour of a server the program must cope with:

    /ok            the catalogue, with Last-Modified and ETag; 304 to a
                   request that names them (If-None-Match, If-Modified-Since)
    /plain         the catalogue without validators
    /odd-etag      the catalogue with an ETag holding a control character
    /missing       404            /error      500
    /html          a web page
    /redirect      302 to /ok     /loop       302 to itself
    /to-file       302 to a file: address
    /truncated     the catalogue cut short of its Content-Length
    /stall         part of the catalogue, then nothing for a minute
    /big           two megabytes of comet lines
    /slow          the catalogue a little at a time over three seconds
    /requests      the headers of each earlier request, as JSON lines
"""
import http.server
import json
import socketserver
import ssl
import sys
import threading
import time

LAST_MODIFIED = "Sat, 03 Jan 2026 18:02:11 GMT"
ETAG = '"cometels-20260103"'


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    catalogue = b""
    requests = []
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/plain", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, where):
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        path = self.path.split("?")[0]
        if path != "/requests":
            with self.lock:
                Handler.requests.append({"path": path, "headers": dict(self.headers.items())})
        body = self.catalogue
        if path == "/ok":
            validators = (("Last-Modified", LAST_MODIFIED), ("ETag", ETAG))
            if self.headers.get("If-None-Match") == ETAG or self.headers.get("If-Modified-Since") == LAST_MODIFIED:
                self.send_response(304)
                for name, value in validators:
                    self.send_header(name, value)
                self.end_headers()
                return
            self.send_body(200, body, headers=validators)
        elif path == "/plain":
            self.send_body(200, body)
        elif path == "/odd-etag":
            self.send_body(200, body, headers=(("Last-Modified", LAST_MODIFIED), ("ETag", '"a\x01b"')))
        elif path == "/missing":
            self.send_body(404, b"no such file\n")
        elif path == "/error":
            self.send_body(500, b"the server broke\n")
        elif path == "/html":
            self.send_body(200, b"<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>\n"
                                b"<body><p>Back soon.</p></body></html>\n", "text/html")
        elif path == "/redirect":
            self.redirect("/ok")
        elif path == "/loop":
            self.redirect("/loop")
        elif path == "/to-file":
            self.redirect("file:///etc/passwd")
        elif path == "/truncated":
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:100])
            self.wfile.flush()
            time.sleep(60)
        elif path == "/big":
            line = body.split(b"\n")[0] + b"\n"
            self.send_body(200, line * (2_000_000 // len(line) + 1))
        elif path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            step = len(body) // 30 + 1
            for start in range(0, len(body), step):
                self.wfile.write(body[start:start + step])
                self.wfile.flush()
                time.sleep(0.1)
        elif path == "/requests":
            with self.lock:
                text = "".join(json.dumps(r) + "\n" for r in Handler.requests)
            self.send_body(200, text.encode())
        else:
            self.send_body(404, b"unknown path\n")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    Handler.catalogue = open(sys.argv[1], "rb").read()
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 5 and sys.argv[2] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
