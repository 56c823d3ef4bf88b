#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Veltarin developers
#
# SPDX-License-Identifier: MIT

# Installs what playing needs if it is missing (the compiler, CMake, Qt and
# the fonts: scripts/setup.sh play), builds the game alone and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
make game
exec build/Veltarin
