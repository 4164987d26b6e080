#!/usr/bin/env bash
# Sets up, builds the sanitised debug build and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug > /dev/null
cmake --build --preset debug
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset debug -j "$jobs"
