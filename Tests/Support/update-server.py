#!/usr/bin/env python3
"""The updater tests' own web server: serves a folder over https (or plain http) on 127.0.0.1.

Each request is looked up in the folder's routes.json, read afresh, so a test changes what is
served without restarting. A route is {"file": name}, optionally with "cut": bytes (the full length
promised, fewer sent), "extra": bytes (more sent than the file holds, without a length) or
"trickle": bytes a second (the body sent that slowly, a byte at a time, until the client goes), or
{"redirect": address} for a 302, or {"status": code}. Every request's path is appended to
requests.log, so a test can see that nothing reached the server.
"""
import http.server
import json
import os
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *arguments):
        pass

    def do_GET(self):
        root = self.server.root
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        with open(os.path.join(root, "routes.json")) as routes:
            route = json.load(routes).get(self.path, {"status": 404})
        if "redirect" in route:
            self.send_response(302)
            self.send_header("Location", route["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "file" not in route:
            self.send_response(route.get("status", 404))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(os.path.join(root, route["file"]), "rb") as served:
            body = served.read()
        self.send_response(200)
        if "extra" in route:
            body += b"\0" * route["extra"]
        else:
            self.send_header("Content-Length", str(len(body)))
        if "cut" in route:
            body = body[: route["cut"]]
        self.end_headers()
        try:
            if "trickle" in route:
                self.trickle(body, route["trickle"])
            else:
                self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def trickle(self, body, rate):
        for index in range(len(body)):
            self.wfile.write(body[index : index + 1])
            self.wfile.flush()
            time.sleep(1 / rate)


def main():
    root, port_file = sys.argv[1], sys.argv[2]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.root = root
    if len(sys.argv) > 4:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(port_file + ".part", "w") as written:
        written.write(str(server.server_address[1]))
    os.rename(port_file + ".part", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
