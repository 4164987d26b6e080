#!/usr/bin/env bash
# Runs one game script headless on a fresh data folder.
# Header lines of the script may prepare the run:
#   #! store NAME TEXT   writes the store NAME (TEXT as it stands) before the game starts
#   #! storex NAME TEXT  the same, TEXT with \xHH escapes (a store that spans lines or holds a NUL)
#   #! arg WORD          one extra command-line word, the rest of the line as it stands
#   #! argx WORD         the same, WORD with \xHH escapes
#   #! args ARGS...      extra command-line words split at spaces (for hand-written scripts)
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
    "#! storex "*)
      rest=${line#"#! storex "}
      name=${rest%% *}
      # Only \xHH escapes are in the text (every backslash is one), so %b gives back each byte, NUL too.
      printf '%b' "${rest#* }" > "$dir/data/$name.json" ;;
    "#! arg "*) args+=("${line#"#! arg "}") ;;
    "#! argx "*) printf -v word '%b' "${line#"#! argx "}"; args+=("$word") ;;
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
