#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens many connections to a serving caza-hall at once, each asking GET /healthz, and
# counts how each ended: answered (by status), reset, or left unanswered past the wait;
# then asks once more, as a client after the flood would.
#   scripts/hall_flood.py PORT [CONNECTIONS [WAIT_SECONDS]]   default 10000 and 30
# The client needs an open-files limit above CONNECTIONS (ulimit -n).
import collections, selectors, socket, sys, time

port = int(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
wait = float(sys.argv[3]) if len(sys.argv) > 3 else 30
request = b"GET /healthz HTTP/1.1\r\nHost: hall\r\nConnection: close\r\n\r\n"
chosen = selectors.DefaultSelector()
outcomes = collections.Counter()
answers = {}
start = time.monotonic()
for _ in range(count):
    s = socket.socket()
    s.setblocking(False)
    s.connect_ex(("127.0.0.1", port))
    answers[s] = b""
    chosen.register(s, selectors.EVENT_WRITE, "connecting")
sent_by = time.monotonic() - start
while answers and time.monotonic() - start < wait:
    for key, events in chosen.select(timeout=0.5):
        s = key.fileobj
        try:
            if key.data == "connecting":
                error = s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR)
                if error:
                    raise OSError(error, "connect")
                s.send(request)
                chosen.modify(s, selectors.EVENT_READ, "reading")
                continue
            data = s.recv(65536)
            if data:
                answers[s] += data
                continue
            first = answers[s].split(b"\r\n", 1)[0].decode(errors="replace")
            outcomes[first.split(" ")[1] if first.startswith("HTTP/") else "closed unanswered"] += 1
        except (ConnectionResetError, BrokenPipeError):
            outcomes["reset"] += 1
        except OSError as e:
            outcomes["failed: " + (e.strerror or str(e))] += 1
        chosen.unregister(s)
        s.close()
        del answers[s]
outcomes["unanswered after %g s" % wait] += len(answers)
elapsed = time.monotonic() - start
for s in list(answers):
    s.close()
after = socket.create_connection(("127.0.0.1", port), timeout=30)
after.sendall(request)
reply = after.recv(4096).split(b"\r\n", 1)[0].decode()
print("%d connections opened in %.2f s, all ended in %.2f s:" % (count, sent_by, elapsed))
for outcome, n in sorted(outcomes.items(), key=lambda o: -o[1]):
    if n:
        print("  %6d %s" % (n, outcome))
print("then GET /healthz: " + reply)
