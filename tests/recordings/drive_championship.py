#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a championship in the real window with real key presses (XTEST), aiming as the
test bot would. Every moment or so it asks plan_keys what the bot would press next, given
the recording the window has written so far (replayed headless, exactly), and sends those
keys at their times. It stops when the record entry comes; record_in_window.sh types the
name. It runs in a session of the window driver, whose `on` gives it the session's display:
  tests/window/drive.sh on SESSION drive_championship.py BUILD_DIR RECORDING
"""
import ctypes
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

UNIT = 2048 / 1193182  # seconds of one clock unit
PASS = 32  # units of a pass of the round
CYCLE = 512  # units planned at a time
LEAD = 192  # units ahead of the game that a cycle is planned (whole passes)
EARLY = 16  # keys arrive half a pass before the pass that reads them
SCAN = {"1": 2, "4": 5, "q": 16, "a": 30, "o": 24, "p": 25, "space": 57, "Return": 28,
        "Escape": 1}

build, recording = sys.argv[1], sys.argv[2]
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
keycodes = {k: x11.XKeysymToKeycode(display, x11.XStringToKeysym(k.encode())) for k in SCAN}

clock = {"unit": 0, "time": time.time()}  # the last line's unit and when it was written
lock = threading.Lock()


def read_recording(whole=True):
    """The recording so far (whole lines), and the clock set from its last line: the unit
    it was written at, and when (the file's time of last change)."""
    with open(recording, "rb") as f:
        if not whole:
            f.seek(max(0, os.fstat(f.fileno()).st_size - 400))
        data = f.read()
        written = os.fstat(f.fileno()).st_mtime_ns / 1e9
    text = data[: data.rfind(b"\n") + 1].decode("utf-8", "replace")
    units = re.findall(r"^at (\d+)$", text, re.M)
    if units:
        with lock:
            clock["unit"] = int(units[-1])
            clock["time"] = written
    return text


def unit_now():
    with lock:
        return clock["unit"] + (time.time() - clock["time"]) / UNIT


def time_of(unit):
    with lock:
        return clock["time"] + (unit - clock["unit"]) * UNIT


def send(events):
    for unit, kind, key in events:
        delay = time_of(unit - EARLY) - time.time()
        if delay > 0.02:
            # Near the time, the clock is taken afresh from the newest line.
            time.sleep(delay - 0.02)
            read_recording(whole=False)
            delay = time_of(unit - EARLY) - time.time()
        if delay > 0:
            time.sleep(delay)
        log.write(f"{unit} {kind} {key} sent {time.time():.4f}\n")
        xtst.XTestFakeKeyEvent(display, keycodes[key], 1 if kind == "down" else 0, 0)
        x11.XFlush(display)


log = open(recording + ".log", "w", buffering=1)  # what was planned and when it was sent
planned = []  # every event planned so far: (unit, kind, key)
sender = None
start = None
while True:
    text = read_recording()
    if start is None:
        # The bot takes over on a pass's boundary: a key let go there, sent a little early,
        # must still fall after the pass before it.
        start = (int(unit_now()) // PASS + 1) * PASS + LEAD
        target = start
    # Plan the cycle that starts at `target` a little before the game gets there.
    while unit_now() < target - LEAD:
        time.sleep(0.01)
    text = read_recording()
    last = clock["unit"]
    prefix = text + "".join(f"at {u}\n{k} {SCAN[key]:02d}\n" for u, k, key in planned
                            if last < u < target)
    with tempfile.NamedTemporaryFile("w", suffix=".caza", delete=False) as f:
        f.write(prefix)
    out = subprocess.run([f"{build}/plan_keys", build, f.name, str(target), str(CYCLE)],
                         capture_output=True, text=True, check=True).stdout.split("\n")
    os.unlink(f.name)
    screen = out[0].split()[1] if out and out[0].startswith("screen") else ""
    if screen == "recordEntry":
        break
    events = []
    for line in out[1:]:
        if not line:
            continue
        u, kind, key = line.split()
        if target <= int(u) < target + CYCLE:
            events.append((int(u), kind, key))
    planned += events
    if sender:
        sender.join()
    sender = threading.Thread(target=send, args=(events,))
    sender.start()
    target += CYCLE
if sender:
    sender.join()
print(f"planned {len(planned)} key events; the record entry is on")
