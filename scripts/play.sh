#!/usr/bin/env bash
# Sets up, builds a release binary and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what building and playing need; the test tools come with scripts/test.sh.
bash scripts/setup.sh play
cmake --preset release > /dev/null
cmake --build --preset release
exec ./build/release/pellimore "$@"
