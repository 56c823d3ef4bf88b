#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the headless
# unit and widget tests, and the end-to-end tests of the real program on a
# private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
make test
