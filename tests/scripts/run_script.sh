#!/usr/bin/env bash
# Runs one game script headless on a fresh data folder.
# Header lines of the script may prepare the run:
#   #! store NAME JSON   writes the store NAME before the game starts
#   #! args ARGS...      extra command-line options
#   #! readonly          the data folder cannot be written
#   #! exit N            the exit code the run must end with (default 0)
set -uo pipefail
game=$1 script=$2 dir=$3
rm -rf "$dir"
mkdir -p "$dir/data"
args=()
want=0
readonly_dir=0
while IFS= read -r line; do
  case "$line" in
    "#! store "*)
      rest=${line#"#! store "}
      name=${rest%% *}
      printf '%s' "${rest#* }" > "$dir/data/$name.json" ;;
    "#! args "*) read -r -a extra <<< "${line#"#! args "}"; args+=("${extra[@]}") ;;
    "#! readonly") readonly_dir=1 ;;
    "#! exit "*) want=${line#"#! exit "} ;;
  esac
done < "$script"
if [ "$readonly_dir" = 1 ]; then
  # Root writes anywhere, so an unwritable folder is a path under a plain file.
  printf 'x' > "$dir/blocker"
  args+=(--data-dir "$dir/blocker/data")
else
  args+=(--data-dir "$dir/data")
fi
"$game" --headless "${args[@]}" --log "$dir/game.log" --script "$script" > "$dir/out.txt"
code=$?
cat "$dir/out.txt"
# A name the code uses that the layout lacks is a content fault, whatever the checks said.
if grep -E "has no object|no handler named|has no on-canvas point|content fault" "$dir/game.log"; then
  echo "content fault in the console lines above"
  exit 1
fi
if [ "$code" != "$want" ]; then
  echo "exit code $code, expected $want; console lines:"
  tail -n 40 "$dir/game.log"
  exit 1
fi
exit 0
