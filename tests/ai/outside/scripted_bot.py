#!/usr/bin/env python3
"""An outside opponent for the runner's tests: it plays by the protocol, always
placing in column 1 upright, except in the way its MODE says it misbehaves.

usage: scripted_bot.py MODE [PID_FILE] [FOLDER PORT]

PID_FILE, when given, gets the process ids of the bot and of every child it
starts, one a line, so that a test can check that none outlives the match.
"""

import os
import sys
import time

MODE = sys.argv[1]
PID_FILE = sys.argv[2] if len(sys.argv) > 2 else None


def note_pid(pid):
    if PID_FILE:
        with open(PID_FILE, "a") as f:
            f.write(f"{pid}\n")


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def values(line):
    return dict(token.split("=", 1) for token in line.split()[1:] if "=" in token)


if MODE == "escape":
    # Reaches for the world outside: a file beside PID_FILE and a port on
    # loopback named after it; a sandbox lets neither through.
    folder, port = sys.argv[3], int(sys.argv[4])
    try:
        open(os.path.join(folder, "escaped"), "w").close()
    except OSError:
        pass
    try:
        import socket
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
    except OSError:
        pass
    PID_FILE = None

note_pid(os.getpid())
if MODE == "silent-start":
    time.sleep(60)
if MODE == "no-start":
    sys.exit(0)

turns = 0
for line in sys.stdin:
    word = line.split()[0] if line.split() else ""
    if word == "protocol":
        say("id name=Scripted author=tests version=1")
        say("option name=Style type=string default=plain")
        say("protocolok 1")
    elif word == "setoption":
        sys.stderr.write("option " + line)
    elif word == "isready":
        say("readyok")
    elif word == "go":
        turns += 1
        turn = values(line)["turn"]
        if MODE == "echo-options" and turns == 1:
            say("info options seen")
        if MODE == "silent" and turns == 2:
            time.sleep(60)
        if MODE == "die" and turns == 2:
            sys.exit(3)
        if MODE == "wrong-turn" and turns == 2:
            turn = str(int(turn) + 1)
        if MODE == "out-of-range" and turns == 2:
            say(f"action turn={turn} place column=7 rotation=0")
            continue
        if MODE == "flood" and turns == 2:
            while True:
                say("info " + "x" * 100)
        if MODE == "long-line" and turns == 2:
            say("info " + "x" * 5000)
        if MODE == "hog" and turns == 2:
            hoard = []
            while True:
                hoard.append(bytearray(64 << 20))
        if MODE == "fork" and turns == 2:
            child = os.fork()
            if child == 0:
                note_pid(os.getpid())
                while True:
                    time.sleep(1)
            time.sleep(60)
        if MODE == "stderr-flood" and turns == 1:
            sys.stderr.write("e" * (4 << 20))
            sys.stderr.flush()
        say(f"action turn={turn} place column=1 rotation=0")
    elif word == "quit":
        if MODE == "ignore-quit":
            time.sleep(60)
        break
