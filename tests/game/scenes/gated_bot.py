#!/usr/bin/env python3
"""An outside opponent for the match scene's tests that answers only when the
test lets it, so that a test decides when each answer comes without measuring
time. It places every pair upright in column 1.

usage: gated_bot.py FOLDER

It answers turn T once the file FOLDER/gate holds a number of at least T,
adds each state line it is shown to FOLDER/states, and writes the gameover
line it is told to FOLDER/gameover. On its standard error
it greets the log the runner keeps of it.
"""

import os
import sys
import time

FOLDER = sys.argv[1]


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def opened_up_to():
    try:
        with open(os.path.join(FOLDER, "gate")) as gate:
            return int(gate.read().strip() or 0)
    except (OSError, ValueError):
        return 0


sys.stderr.write("gated bot started\n")
sys.stderr.flush()
for line in sys.stdin:
    words = line.split()
    word = words[0] if words else ""
    if word == "protocol":
        say("id name=Gated author=tests version=1")
        say("protocolok 1")
    elif word == "isready":
        say("readyok")
    elif word == "state":
        with open(os.path.join(FOLDER, "states"), "a") as states:
            states.write(line)
    elif word == "go":
        turn = int(dict(w.split("=", 1) for w in words[1:] if "=" in w)["turn"])
        while opened_up_to() < turn:
            time.sleep(0.005)
        say(f"action turn={turn} place column=1 rotation=0")
    elif word == "gameover":
        with open(os.path.join(FOLDER, "gameover"), "w") as told:
            told.write(line)
    elif word == "quit":
        break
