# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

"""The running game as the accessibility bus shows it: the players of the
end-to-end tests (screen_reader.py, orca_probe.py) find it and walk it here."""

import pyatspi


def application(pid):
    """The game's application on the bus, once it shows its window, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid and app.childCount:
                return app
        except Exception:  # an application that ended meanwhile
            continue
    return None


def nodes(node):
    """The node and everything below it, depth first."""
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)
