#!/bin/bash
# What the game does with a hostile command line, script or environment: it refuses with exit code 2
# (or 1 for a window that cannot open) and a line that says why, and writes no store on the way.
# Usage: command_line_test.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
game=$1 work=$2
. "$(dirname "$0")/../xvfb.sh"
rm -rf "$work" && mkdir -p "$work"
failures=0
# The window system's own libraries leak at exit; that is not the game's to report.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy

bad() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Script lines, read from standard input: NAME | LINES (\n between) | EXIT | TEXT the output must hold.
script_cases=(
    "wait over a day|wait 86400001|2|usage: wait MS"
    "wait that overflows the clock|wait 9223372036854775807|2|usage: wait MS"
    "tick over a day|tick 2073601|2|usage: tick [N]"
    "tick past the integers|tick 99999999999999999999|2|usage: tick [N]"
    "a day of ticks at once is fine|tick 2073600\nexpect scene 2|0|ticked 2073600"
    "dialog button past 32 bits|wait 5000\ntap playnupp\nkey back\ndialog 4294967298\nexpect dialog \"Quit Game\"|1|FAIL line 4: expected button 4294967298, got 3 buttons"
    "dialog button below 0|wait 5000\ntap playnupp\nkey back\ndialog -1\nexpect dialog \"Quit Game\"|1|FAIL line 4: expected button -1"
)
for row in "${script_cases[@]}"; do
    IFS='|' read -r name lines want text <<< "$row"
    dir="$work/script-${name// /_}"
    mkdir -p "$dir"
    printf '%b\n' "$lines" | "$game" --headless --data-dir "$dir/data" --log "$dir/game.log" > "$dir/out.txt"
    code=$?
    [ "$code" = "$want" ] || bad "$name: exit $code, expected $want: $(cat "$dir/out.txt")"
    grep -qF -- "$text" "$dir/out.txt" || bad "$name: no \"$text\" in: $(cat "$dir/out.txt")"
done
# The refused dialog press left the dialog as it was.
grep -q '^ok$' "$work/script-dialog_button_past_32_bits/out.txt" || bad "the dialog closed after a refused press"

# --script names something that is not a readable file: exit 2 before the game starts.
mkdir -p "$work/folder"
printf 'x' > "$work/plain"
# NAME | --script VALUE | TEXT on standard error
file_cases=(
    "a folder|$work/folder|is a folder"
    "a missing file|$work/missing.script|No such file"
    "a path under a plain file|$work/plain/x.script|Not a directory"
)
for row in "${file_cases[@]}"; do
    IFS='|' read -r name script text <<< "$row"
    dir="$work/file-${name// /_}"
    mkdir -p "$dir"
    "$game" --headless --data-dir "$dir/data" --script "$script" > "$dir/out.txt" 2> "$dir/err.txt"
    code=$?
    [ "$code" = 2 ] || bad "--script $name: exit $code, expected 2"
    grep -qF "$text" "$dir/err.txt" || bad "--script $name: no \"$text\" in: $(cat "$dir/err.txt")"
    [ -e "$dir/data" ] && bad "--script $name: the game started and made its data folder"
done

# A line past the runner's limit is a script error, not a read of the whole input into memory.
head -c 13000000 /dev/zero | tr '\0' 'a' > "$work/long.script"
for source in "$work/long.script" /dev/zero; do
    out=$("$game" --headless --data-dir "$work/long-data" --log "$work/long.log" --script "$source")
    code=$?
    [ "$code" = 2 ] || bad "--script $source: exit $code for an endless line, expected 2"
    grep -qF "script error line 1: the line is longer than" <<< "$out" || bad "--script $source: no line-length error in: $out"
done

# One game at a time on a data folder: a second one is refused while the first runs, and the lock
# goes with the first one however it ends (a normal end, a kill).
run_holder() {
    rm -f "$work/holder.fifo"
    mkfifo "$work/holder.fifo"
    "$game" --headless --data-dir "$work/shared" --log "$work/holder.log" --script "$work/holder.fifo" > /dev/null &
    holder=$!
    exec 3> "$work/holder.fifo"
    for _ in $(seq 100); do
        [ -e "$work/shared/.pellimore.lock" ] && break
        sleep 0.1
    done
    sleep 0.5
}
second_run() {
    printf 'tick 2\n' | "$game" --headless --data-dir "$work/shared" --log "$work/second.log" > "$work/second.out" 2> "$work/second.err"
}
run_holder
second_run
code=$?
[ "$code" = 2 ] || bad "a second game on one data folder: exit $code, expected 2"
grep -qF "already running on the data folder" "$work/second.err" || bad "a second game: no clear refusal in: $(cat "$work/second.err")"
exec 3>&-
wait "$holder"
second_run || bad "after the first game ended, the second one was refused: $(cat "$work/second.err")"
run_holder
kill -9 "$holder"
wait "$holder" 2> /dev/null
exec 3>&-
second_run || bad "after the first game was killed, the second one was refused: $(cat "$work/second.err")"

# A recording never goes onto a store, a file of the data folder or the log.
mkdir -p "$work/rec-data"
printf '{"EscChaName": 4}' > "$work/rec-data/pellimore_lek_so_123s.json"
# NAME | --record VALUE | --log VALUE | TEXT on standard error
record_cases=(
    "the progress store|$work/rec-data/pellimore_lek_so_123s.json|$work/rec.log|in the game's data folder"
    "a new file of the data folder|$work/rec-data/sub/new.script|$work/rec.log|in the game's data folder"
    "the log file|$work/rec-same.txt|$work/rec-same.txt|it is the log file"
)
for row in "${record_cases[@]}"; do
    IFS='|' read -r name record logfile text <<< "$row"
    printf 'tick 2\n' | "$game" --headless --data-dir "$work/rec-data" --log "$logfile" --record "$record" \
        > "$work/rec.out" 2> "$work/rec.err"
    code=$?
    [ "$code" = 2 ] || bad "--record onto $name: exit $code, expected 2"
    grep -qF "$text" "$work/rec.err" || bad "--record onto $name: no \"$text\" in: $(cat "$work/rec.err")"
done
[ "$(cat "$work/rec-data/pellimore_lek_so_123s.json")" = '{"EscChaName": 4}' ] || bad "--record destroyed the progress store"

# A recording comes back byte for byte: options with spaces and quotes, stores holding a NUL, a
# newline and bytes that are not UTF-8 (each such store is moved aside alike in both runs).
rt="$work/roundtrip"
mkdir -p "$rt/data"
printf '{"EscChaName": 2}\0' > "$rt/data/pellimore_lek_so_123s.json"
printf '{"hands": 1,\n "name": "\377\376"}' > "$rt/data/pellimore_lek_so.json"
printf 'wait 5000\ntap playnupp\n' |
    "$game" --headless --data-dir "$rt/data" --log "$rt/record.log" --os "iPhone OS 7.0.4 iPad3,1" \
        --setting "promotion_app=say \"hi\" it's \\ \$HOME" --record "$rt/session.script" > /dev/null
bash "$(dirname "$0")/../scripts/run_script.sh" "$game" "$rt/session.script" "$rt/replay" > "$rt/replay.out"
code=$?
[ "$code" = 0 ] || bad "the recording did not replay (exit $code): $(tail -n 5 "$rt/replay.out")"
for store in pellimore_lek_so_123s pellimore_lek_so; do
    original=$(ls "$rt/data/$store.json.corrupt-"* 2> /dev/null | head -n1)
    replayed=$(ls "$rt/replay/data/$store.json.corrupt-"* 2> /dev/null | head -n1)
    [ -n "$original" ] && [ -n "$replayed" ] && cmp -s "$original" "$replayed" ||
        bad "store $store did not come back byte for byte in the replay"
done
grep -qF 'say "hi" it'"'"'s \ $HOME' "$rt/session.script" || bad "the --setting value was not recorded as given"

# XDG_DATA_HOME set to a value the XDG rules ignore: the stores go under HOME, never to the root.
for xdg in "" "relative/data"; do
    dir="$work/xdg-${xdg//\//_}"
    mkdir -p "$dir/home"
    (cd "$dir" && printf 'tick 2\n' | HOME="$dir/home" XDG_DATA_HOME="$xdg" "$game" --headless \
        --log "$dir/game.log" > "$dir/out.txt")
    ls "$dir/home/.local/share/Pellimore/pellimore/"*.json > /dev/null 2>&1 ||
        bad "headless, XDG_DATA_HOME=\"$xdg\": no store under HOME: $(find "$dir" -name '*.json')"
done

# An assets folder that is missing or holds no layouts ends both programs at start with one line that
# names it, before a data folder is made; the window needs no display to say so.
mkdir -p "$work/no-layouts"
printf '{}' > "$work/no-layouts/settings.json"
for assets in "$work/no-such-assets" "$work/no-layouts"; do
    for program in window headless; do
        dir="$work/assets-$program-$(basename "$assets")"
        mkdir -p "$dir"
        if [ "$program" = window ]; then
            env -u DISPLAY -u WAYLAND_DISPLAY PELLIMORE_ASSETS="$assets" timeout 30 "$game" --data-dir "$dir/data" \
                > "$dir/out.txt" 2>&1 < /dev/null
        else
            printf 'tick 2\n' | PELLIMORE_ASSETS="$assets" timeout 30 "$game" --headless --data-dir "$dir/data" \
                > "$dir/out.txt" 2>&1
        fi
        code=$?
        [ "$code" != 0 ] && [ "$code" != 124 ] || bad "$program on $assets: exit $code, expected an error"
        [ "$(wc -l < "$dir/out.txt")" = 1 ] && grep -qF "$assets" "$dir/out.txt" ||
            bad "$program on $assets: not one line naming the folder: $(cat "$dir/out.txt")"
        [ -e "$dir/data" ] && bad "$program on $assets: the game made its data folder"
    done
done

# The window with no display to open says so and ends, instead of running unseen.
for display in unset ":93"; do
    dir="$work/window-${display//:/}"
    mkdir -p "$dir"
    if [ "$display" = unset ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$game" --data-dir "$dir/data" \
            > "$dir/out.txt" 2>&1
    else
        env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 30 "$game" --data-dir "$dir/data" \
            > "$dir/out.txt" 2>&1
    fi
    code=$?
    [ "$code" = 1 ] || bad "window, DISPLAY $display: exit $code, expected 1"
    grep -q "no display could be opened" "$dir/out.txt" || bad "window, DISPLAY $display: no reason given: $(cat "$dir/out.txt")"
done

# The window with an empty XDG_DATA_HOME keeps its stores under HOME too (needs Xvfb).
if command -v Xvfb > /dev/null 2>&1; then
    dir="$work/window-xdg"
    mkdir -p "$dir/home"
    xvfb_start "$dir" 1280x720 || bad "no X server for the window"
    xvfb=$xvfb_pid
    HOME="$dir/home" XDG_DATA_HOME="" SDL_VIDEODRIVER=x11 \
        "$game" --log "$dir/game.log" > "$dir/out.txt" 2>&1 &
    window=$!
    stores="$dir/home/.local/share/Pellimore/pellimore"
    for _ in $(seq 300); do
        ls "$stores/"*.json > /dev/null 2>&1 && break
        kill -0 "$window" 2> /dev/null || break
        sleep 0.1
    done
    ls "$stores/"*.json > /dev/null 2>&1 || bad "window, XDG_DATA_HOME empty: no store under HOME: $(cat "$dir/game.log")"
    kill "$window" 2> /dev/null
    wait "$window" 2> /dev/null
    kill "$xvfb" 2> /dev/null
    wait "$xvfb" 2> /dev/null
else
    echo "skipped the window's XDG case: Xvfb is not installed"
fi

[ "$failures" = 0 ] || exit 1
echo "all command-line cases held"
