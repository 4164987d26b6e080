#!/usr/bin/env bash
# Sets up, builds a release binary and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release > /dev/null
cmake --build --preset release
exec ./build/release/pellimore "$@"
