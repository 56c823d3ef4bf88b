#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

"""Asks the running game over the accessibility bus, as a screen reader asks.

Usage:
  orca_probe.py PID during-race   before a race: prints "ready" once it has found
                                  the deer and the places; then, while the race
                                  runs, asks the game again and again what the
                                  deer and the places read, and times each
                                  answer; prints "places-shown T" with the time
                                  (seconds since the epoch) the places first read
                                  other than 0; exit 0 if the game answered while
                                  the deer were on their way, each time within
                                  0.5 s
  orca_probe.py PID numbers       prints "wallet=N winnings=N" as the labels read
  orca_probe.py PID lanes         prints "checked=N focused=N": the lane whose
                                  option is checked and the one whose option
                                  has the focus (0 for none)
  orca_probe.py PID focus         prints the name of the game's control that
                                  has the focus
"""

import sys
import time

import pyatspi

from game_on_bus import application, nodes

PID = int(sys.argv[1])
LIMIT = 0.5


def labels(app):
    return [n for top in app if top is not None for n in nodes(top) if n.getRole() == pyatspi.ROLE_LABEL]


def by_description(all_labels, description):
    return next((n for n in all_labels if n.description == description), None)


def numbers():
    found = labels(application(PID))
    wallet = by_description(found, "в кошельке")
    winnings = by_description(found, "выигрыш")
    print("wallet=%s winnings=%s" % (wallet.name.strip(), winnings.name.strip()))


def during_race():
    app = application(PID)
    if app is None:
        print("the game is not on the accessibility bus")
        return 1
    found = labels(app)
    deer = [by_description(found, "олень на дорожке %d" % lane) for lane in range(1, 8)]
    places = [by_description(found, "место на дорожке %d" % lane) for lane in range(1, 8)]
    if None in deer or None in places:
        print("the deer or the places are not on the accessibility bus")
        return 1
    print("ready", flush=True)
    start = None
    running, slowest, finished = 0, 0.0, False
    deadline = time.time() + 20
    while time.time() < deadline:
        asked = time.monotonic()
        xs = [d.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x for d in deer]
        ranked = [p.name.split()[-1] for p in places]
        took = time.monotonic() - asked
        if start is None:
            start = min(xs)
        if any(r != "0" for r in ranked):
            print("places-shown %.3f" % time.time())
            finished = True
            break
        if max(xs) > start:
            running += 1
            slowest = max(slowest, took)
        time.sleep(0.05)
    if not finished:
        print("the race did not end")
        return 1
    if running < 3:
        print("the game answered only %d time(s) while the deer ran (slowest %.2f s)" % (running, slowest))
        return 1
    if slowest > LIMIT:
        print("%d answers while the deer ran, the slowest took %.2f s (limit %.1f s)" % (running, slowest, LIMIT))
        return 1
    print("%d answers while the deer ran, the slowest in %.3f s" % (running, slowest))
    return 0


def game_nodes():
    return [n for top in application(PID) if top is not None for n in nodes(top)]


def lanes():
    options = {}
    for node in game_nodes():
        if node.getRole() == pyatspi.ROLE_RADIO_BUTTON and node.description.startswith("выбрать оленя"):
            # The name is the lane's number, and after a race where its deer came.
            options[int(node.name.split(",")[0])] = node.getState()
    checked = [lane for lane, state in options.items() if state.contains(pyatspi.STATE_CHECKED)]
    focused = [lane for lane, state in options.items() if state.contains(pyatspi.STATE_FOCUSED)]
    print("checked=%d focused=%d" % (checked[0] if checked else 0, focused[0] if focused else 0))


def focus():
    focused = [n for n in game_nodes() if n.getState().contains(pyatspi.STATE_FOCUSED)]
    print(focused[-1].name if focused else "")


MODES = {"during-race": during_race, "numbers": numbers, "lanes": lanes, "focus": focus}
if len(sys.argv) != 3 or sys.argv[2] not in MODES:
    print(__doc__, file=sys.stderr)
    sys.exit(2)
sys.exit(MODES[sys.argv[2]]() or 0)
