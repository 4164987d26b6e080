#!/usr/bin/env bash
# Sets up, builds the sanitised debug build and runs every test through CTest. The tests run on a
# temporary folder of their own, which they must leave empty: anything left in it fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
# One compiler of the sanitised build takes up to about 1.5 GB: run no more of them than the
# memory free now can hold, and no more than there are cores.
cores=$(nproc 2>/dev/null || echo 2)
free_mb=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 4096)
jobs=$(( free_mb / 1536 ))
if [ "$jobs" -gt "$cores" ]; then jobs=$cores; fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
cmake --preset debug > /dev/null
cmake --build --preset debug -j "$jobs"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pm-tests.XXXXXX")
status=0
TMPDIR=$tmp ctest --preset debug -j "$cores" "$@" || status=$?
left=$(find "$tmp" -mindepth 1 -maxdepth 1 -printf '    %f\n' | sort)
if [ -n "$left" ]; then
  echo "FAIL: the tests left $(find "$tmp" -mindepth 1 | wc -l) files and folders in the temporary folder:"
  echo "$left"
  status=1
fi
rm -rf "$tmp"
exit "$status"
