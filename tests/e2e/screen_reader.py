#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

"""Reads the running game over the accessibility bus, as a screen reader does,
and plays it from the keyboard alone or through the bus alone. The end-to-end
tests on X and on Wayland share it.

Usage:
  screen_reader.py PID read       prints the numbers on the race screen, one
                                  "name=value" a line (places, wallet, pot,
                                  winnings, showing, the chosen lane and stake,
                                  and what each place pays in stakes as the
                                  game's own table says, "times1" … "times7"),
                                  or exits 2 if the game is not on the bus
  screen_reader.py PID keyboard   plays a race from the keyboard (xdotool) and
                                  checks what a screen reader reads at each step;
                                  it leaves the game by "Выход"
  screen_reader.py PID actions    plays a race through the bus alone, pressing
                                  buttons and options by their actions, as on a
                                  display with no input devices: the lower
                                  picture, lane 1, the stake 5000, "Марш"; then
                                  "Закрыть" and "Выход"
Prints one line per check; exit code 0 if all passed.
"""

import re
import subprocess
import sys
import time

import pyatspi

from game_on_bus import application, nodes

PID = int(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1].isdigit() else 0
LANES = [str(lane) for lane in range(1, 8)]
# The game's table of winnings reads "первое место: + ставка x 4" … "другие
# места: -  ставка x 1", and a screen reader "первое место, плюс 4 ставки" …
# "другие места, минус 1 ставка"; the places it names by word.
PAYOUT_LINE = re.compile(r"^(\S+) мест[оа], (плюс|минус) (\d+) ставк[аи]$")
PLACE_WORDS = {"первое": 1, "второе": 2, "третье": 3}


def states(node):
    return set(node.getState().getStates())


def showing(node):
    return pyatspi.STATE_SHOWING in states(node)


def tree():
    app = application(PID)
    if app is None:
        return []
    return [n for top in app if top is not None for n in nodes(top)]


def find(all_nodes, role=None, name=None, description=None):
    for node in all_nodes:
        if role is not None and node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if description is not None and node.description != description:
            continue
        return node
    return None


def lane_of(node):
    return (node.name or "").split(",")[0]


def number(text):
    text = text.strip()
    return int(text) if text.lstrip("-").isdigit() else None


def payout_table(all_nodes):
    """What each place pays, in stakes, from the game's own table of winnings:
    {place: times}, a loss counted as -1 times."""
    named, others = {}, None
    for node in all_nodes:
        match = PAYOUT_LINE.match(node.name or "")
        if match is None:
            continue
        word, sign, times = match.groups()
        times = int(times) * (1 if sign == "плюс" else -1)
        if word in PLACE_WORDS:
            named[PLACE_WORDS[word]] = times
        else:
            others = times
    return {place: named.get(place, others) for place in range(1, 8)}


def read():
    """The race screen's numbers as a screen reader reads them."""
    all_nodes = tree()
    if not all_nodes:
        return None
    seen = {}
    for lane in range(1, 8):
        label = find(all_nodes, description="место на дорожке %d" % lane)
        # A place reads "место 3": the number is the last word.
        seen["place%d" % lane] = label.name.split()[-1] if label and label.name else None
    for key, description in (("wallet", "в кошельке"), ("pot", "накону"), ("winnings", "выигрыш")):
        label = find(all_nodes, description=description)
        seen[key] = label.name if label else None
    # A lane's option is named by its number, and after a race where its
    # deer came: "3, пришёл первым".
    track = next((n for n in all_nodes if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and lane_of(n) == "1"), None)
    seen["race_screen"] = "yes" if track is not None and showing(track) else "no"
    checked = [n for n in all_nodes if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and pyatspi.STATE_CHECKED in states(n)]
    seen["lane"] = next((lane_of(n) for n in checked if lane_of(n) in LANES), "")
    seen["stake"] = next((n.name for n in checked if lane_of(n) not in LANES), "")
    table = payout_table(all_nodes)
    for place in range(1, 8):
        seen["times%d" % place] = table.get(place)
    return seen


def ranked():
    """The race screen once its seven places read 1 … 7, each once: a race has
    been run and ranked."""
    seen = read()
    places = [seen["place%d" % lane] for lane in range(1, 8)]
    return seen if sorted(places) == LANES else None


def focused():
    for node in tree():
        try:
            if pyatspi.STATE_FOCUSED in states(node):
                return node
        except Exception:
            continue
    return None


failures = 0


def check(what, ok):
    global failures
    print(("PASS: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures += 1
    return ok


def wait_until(condition, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception:
            pass
        time.sleep(0.2)
    return None


def key(name):
    subprocess.run(["timeout", "20", "xdotool", "key", name], check=False)
    time.sleep(0.15)


def focus_name():
    node = focused()
    return node.name if node is not None else None


def tab_to(name, limit=40):
    """Presses Tab until the control of that name has the focus."""
    for _ in range(limit):
        if focus_name() == name:
            return True
        key("Tab")
    return focus_name() == name


def expected_change(seen, place, stake):
    """The change of the wallet for the chosen deer's place, by the game's table."""
    return seen["times%d" % place] * stake


def keyboard():
    if not check("the game is on the accessibility bus", wait_until(lambda: application(PID), 20) is not None):
        return
    check("\"Выход\" has the focus at start", wait_until(lambda: focus_name() == "Выход"))
    key("Tab")
    check("Tab reaches the upper picture, read as \"Об игре\"", wait_until(lambda: focus_name() == "Об игре", 5))
    key("Tab")
    check("Tab reaches the lower picture, read as \"Бега\"", wait_until(lambda: focus_name() == "Бега", 5))
    key("space")
    check("Space on the lower picture opens the race screen",
          wait_until(lambda: read()["race_screen"] == "yes", 10))
    before = read()
    check("the deer are lined up: every place reads 0",
          all(before["place%d" % lane] == "0" for lane in range(1, 8)))
    wallet_before = number(before["wallet"] or "")
    check("the wallet reads a number (%s)" % before["wallet"], wallet_before is not None)

    check("Tab reaches lane 1's button", tab_to("1"))
    key("space")
    check("Space chooses lane 1", wait_until(lambda: read()["lane"] == "1", 5))
    check("Tab reaches the stakes", tab_to("0"))
    key("Down")
    check("Down chooses the stake 100", wait_until(lambda: read()["stake"] == "100", 5))
    check("Tab reaches \"Марш\"", tab_to("Марш"))
    key("Return")

    after = wait_until(ranked, 60)
    if check("Enter on \"Марш\" runs a race; the places read 1 … 7, each once", after is not None):
        place = int(after["place1"])
        change = expected_change(after, place, 100)
        check("the pot reads 700 (is %s)" % after["pot"], number(after["pot"]) == 700)
        check("the winnings read %d for place %d (is %s)" % (change, place, after["winnings"]),
              number(after["winnings"]) == change)
        check("the wallet reads %d (is %s)" % (wallet_before + change, after["wallet"]),
              number(after["wallet"]) == wallet_before + change)

    check("Tab reaches \"Закрыть\"", tab_to("Закрыть"))
    key("space")
    check("\"Закрыть\" brings the start screen back", wait_until(lambda: read()["race_screen"] == "no", 10))
    check("Tab reaches the upper picture", tab_to("Об игре"))
    key("Return")

    def message():
        for node in tree():
            if node.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and node.name.startswith("Информация"):
                return node
        return None

    box = wait_until(message, 10)
    if check("Enter on the upper picture opens the \"Information\" message", box is not None):
        texts = [n.name for n in nodes(box) if n.getRole() == pyatspi.ROLE_LABEL]
        check("the message reads the about text", any(t.startswith("Вельтарин 2000 ") for t in texts))
        key("Return")
        check("Enter dismisses the message", wait_until(lambda: message() is None, 10))
    check("Tab reaches \"Выход\"", tab_to("Выход"))
    key("Return")


def action_names(node):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i) for i in range(actions.nActions)]


def press(node):
    """Presses a button or toggles an option through its action on the bus."""
    names = action_names(node) if node is not None else []
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            return node.queryAction().doAction(names.index(wanted))
    return False


def size(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.width, extents.height


def shown(name, role):
    return find([n for n in tree() if showing(n)], role, name=name)


def actions():
    app = wait_until(lambda: application(PID), 30)
    if not check("the game shows itself on the accessibility bus", app is not None):
        return
    window = app[0]
    check("the window's client area is 672x409 (is %dx%d)" % size(window), size(window) == (672, 409))

    # The start screen: the lower picture is the largest control that can be pressed.
    pressable = [n for n in nodes(window) if n is not window and showing(n) and action_names(n)]
    press(max(pressable, key=lambda node: size(node)[0] * size(node)[1]))
    lane1 = wait_until(lambda: shown("1", pyatspi.ROLE_RADIO_BUTTON), 15)
    if not check("pressing the lower picture opens the race screen", lane1 is not None):
        return
    before = wait_until(read, 10) or {}
    places = [before.get("place%d" % lane) for lane in range(1, 8)]
    if not check("seven place labels read 0 before the race (%s)" % " ".join(map(str, places)),
                 places == ["0"] * 7):
        return
    wallet_before = number(before.get("wallet") or "")
    stake = shown("5000", pyatspi.ROLE_RADIO_BUTTON)
    press(lane1)
    press(stake)
    check("lane 1 and the stake 5000 are chosen",
          wait_until(lambda: read()["lane"] == "1" and read()["stake"] == "5000", 10))
    press(shown("Марш", pyatspi.ROLE_PUSH_BUTTON))

    after = wait_until(ranked, 60)
    seen = after or read() or {}
    check("\"Марш\" runs a race: the seven places read 1 to 7 (%s)"
          % " ".join(str(seen.get("place%d" % lane)) for lane in range(1, 8)), after is not None)
    if after is not None and wallet_before is not None:
        place = int(after["place1"])
        wallet = wallet_before + expected_change(after, place, 5000)
        check("lane 1 came %d: the wallet reads %d" % (place, wallet),
              wait_until(lambda: number(read()["wallet"] or "") == wallet, 5))
    press(shown("Закрыть", pyatspi.ROLE_PUSH_BUTTON))
    leave = wait_until(lambda: shown("Выход", pyatspi.ROLE_PUSH_BUTTON), 15)
    if check("\"Закрыть\" brings the start screen back", leave is not None):
        press(leave)


COMMANDS = {"keyboard": keyboard, "actions": actions}
if len(sys.argv) != 3 or not sys.argv[1].isdigit() or sys.argv[2] not in ("read", *COMMANDS):
    print(__doc__, file=sys.stderr)
    sys.exit(2)
if sys.argv[2] == "read":
    seen = read()
    if seen is None:
        sys.exit(2)
    for name, value in seen.items():
        print("%s=%s" % (name, value))
    sys.exit(0)
COMMANDS[sys.argv[2]]()
sys.exit(1 if failures else 0)
