#!/usr/bin/env bash
# The wasm runner has no window drawing code: `snapshot` is a failed script line with its reason,
# and the run goes on to end as a failed script does, not as a crash.
set -uo pipefail
wasm_js=$1 dir=$2
if ! command -v node > /dev/null || [ ! -f "$wasm_js" ]; then
  echo "skipped: no wasm runner at $wasm_js (emscripten missing)"
  exit 77
fi
rm -rf "$dir"
mkdir -p "$dir"
printf '# the title\nsnapshot %s/shot.png\n' "$dir" > "$dir/snapshot.script"
node "$wasm_js" --headless --data-dir "$dir/data" --log "$dir/game.log" --script "$dir/snapshot.script" > "$dir/out.txt" 2>&1
code=$?
cat "$dir/out.txt"
if [ "$code" != 1 ] || ! grep -q "FAIL line 2: .*no snapshot in the wasm build" "$dir/out.txt" || [ -e "$dir/shot.png" ]; then
  echo "expected line 2 to fail for want of the window's drawing code (exit 1), got exit $code"
  exit 1
fi
