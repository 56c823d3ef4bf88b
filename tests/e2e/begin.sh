# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# The start of every end-to-end test. Source it first, with the game's program
# (the test's first argument), the test's short name and the tools it needs:
#   source "$(dirname "${BASH_SOURCE[0]}")/begin.sh" "${1:-}" NAME TOOL...
# It sets $program, fails the test at once on a missing program or tool (the
# tool "pyatspi" is Python's accessibility module), makes the scratch folder
# $work, and sources the shell library of private sessions and of the game.
# Set screen_w and screen_h before, if the test wants another screen.

program=${1:?usage: ${BASH_SOURCE[1]##*/} PATH/TO/Veltarin}
program=$(readlink -f "$program")
[ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
for tool in "${@:3}"; do
    if [ "$tool" = pyatspi ]; then
        /usr/bin/python3 -c 'import pyatspi' 2>/dev/null && continue
        tool=python3-pyatspi
    elif command -v "$tool" >/dev/null; then
        continue
    fi
    echo "FAIL: $tool is missing (scripts/setup.sh installs it)"
    exit 1
done

work=$(mktemp -d "${TMPDIR:-/tmp}/veltarin-$2.XXXXXX")
# shellcheck source=../../scripts/lib/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xsession.sh"
# shellcheck source=../../scripts/lib/game.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/game.sh"
