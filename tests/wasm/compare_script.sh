#!/usr/bin/env bash
# Runs one game script on the native runner and on the wasm runner under node, each on a fresh
# data folder, and fails unless both print the same bytes, end with the same verdict and leave the
# same stores. Exits 77 (skipped) when the wasm runner was not built (no emscripten).
set -uo pipefail
native=$1 wasm_js=$2 script=$3 dir=$4
here=$(cd "$(dirname "$0")" && pwd)
run_script=$here/../scripts/run_script.sh
if ! command -v node > /dev/null || [ ! -f "$wasm_js" ]; then
  echo "skipped: no wasm runner at $wasm_js (emscripten missing)"
  exit 77
fi
rm -rf "$dir"
mkdir -p "$dir"
# run_script.sh starts the game as one program; node and the runner's .js are two words.
printf '#!/bin/sh\nexec node "%s" "$@"\n' "$wasm_js" > "$dir/pellimore-wasm"
chmod +x "$dir/pellimore-wasm"

# Both run in the same folder, one after the other, so that paths they print are the same.
bash "$run_script" "$native" "$script" "$dir/run" > "$dir/native.txt" 2>&1
native_code=$?
mv "$dir/run" "$dir/native"
bash "$run_script" "$dir/pellimore-wasm" "$script" "$dir/run" > "$dir/wasm.txt" 2>&1
wasm_code=$?
mv "$dir/run" "$dir/wasm"

failed=0
if ! cmp -s "$dir/native.txt" "$dir/wasm.txt"; then
  echo "the wasm runner printed otherwise than the native one:"
  diff "$dir/native.txt" "$dir/wasm.txt" | head -n 40
  failed=1
fi
if [ "$native_code" != "$wasm_code" ]; then
  echo "verdict $wasm_code under wasm, $native_code natively"
  failed=1
fi
# The stores the game saved, byte for byte (the lock file is the runner's own). A store moved aside
# is named after the wall clock's time, which differs between the runs.
for side in native wasm; do
  mkdir -p "$dir/$side.stores"
  if [ -d "$dir/$side/data" ]; then
    for file in "$dir/$side/data"/* "$dir/$side/data"/.[!.]*; do
      [ -f "$file" ] || continue
      name=$(basename "$file" | sed -E 's/\.corrupt-[0-9]+$/.corrupt-TIME/')
      [ "$name" = .pellimore.lock ] || cp "$file" "$dir/$side.stores/$name"
    done
  fi
done
if ! diff -r "$dir/native.stores" "$dir/wasm.stores" > "$dir/stores.diff" 2>&1; then
  echo "the stores differ:"
  head -n 40 "$dir/stores.diff"
  failed=1
fi
if [ "$failed" = 0 ]; then
  echo "same output ($(wc -l < "$dir/native.txt") lines), verdict $native_code and stores"
fi
exit $failed
