#!/usr/bin/env python3
"""A message-channel server for the tests, with a DES of its own (Cryptodome).

It deciphers each POSTed envelope and answers by the request path:
  /echo     an envelope with a new key, the request's number and the payload
            b"re:" + request payload + b"|inflight=N|seq=K" (N requests open
            at the peer while this one was served, K its arrival order)
  /slow     like /echo after 200 ms
  /silent   reads the request and never answers
  /close    reads the request and closes the connection without a word
  /stall    announces 9000 body bytes, sends 8100 of them and falls silent
  /long     a 200 response whose body is 9000 bytes
  /short    a 200 response whose body is 10 bytes
  /badlen   an envelope stating 100 payload bytes while carrying 8
  /status   a 500 response
The first line on stdout is the port it listens on (127.0.0.1 only).
"""
import os
import socket
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from Cryptodome.Cipher import DES

lock = threading.Lock()
state = {"inflight": 0, "seq": 0}


def open_envelope(body):
    key = body[:8]
    plain = DES.new(key, DES.MODE_ECB).decrypt(body[8:8 + (len(body) - 8) // 8 * 8])
    number, length = struct.unpack("<HH", plain[:4])
    return number, plain[8:8 + length]


def seal(number, payload, stated=None):
    key = os.urandom(8)
    head = struct.pack("<HHI", number, len(payload) if stated is None else stated, 0)
    plain = head + payload
    plain += b"\0" * (-(8 + len(plain)) % 8)
    return key + DES.new(key, DES.MODE_ECB).encrypt(plain)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, status=200):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with lock:
            state["inflight"] += 1
            state["seq"] += 1
            inflight, seq = state["inflight"], state["seq"]
        try:
            self.serve(body, inflight, seq)
        finally:
            with lock:
                state["inflight"] -= 1

    def serve(self, body, inflight, seq):
        path = self.path
        if path == "/silent":
            time.sleep(3600)
            return
        if path == "/close":
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "9000")
            self.end_headers()
            self.wfile.write(b"\0" * 8100)
            self.wfile.flush()
            time.sleep(3600)
            return
        if path == "/status":
            self.answer(b"no", 500)
            return
        if path == "/long":
            self.answer(b"\0" * 9000)
            return
        if path == "/short":
            self.answer(b"\0" * 10)
            return
        number, payload = open_envelope(body)
        if path == "/badlen":
            self.answer(seal(number, b"12345678", stated=100))
            return
        if path == "/slow":
            time.sleep(0.2)
        reply = b"re:" + payload + b"|inflight=%d|seq=%d" % (inflight, seq)
        self.answer(seal(number, reply))


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
