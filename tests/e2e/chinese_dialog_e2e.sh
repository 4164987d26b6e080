#!/bin/bash
# On a Simplified Chinese desktop the rate prompt comes up at the fifth launch, its texts drawn with
# the CJK font. Usage: chinese_dialog_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
game_args=(--lang zh-CN)
seed_data() { printf '{"launches": 4}' > "$1/pellimore_rate_dialog.json"; }
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}"

# The prompt opens at the launch report, over the splash; it is in place well before the splash goes.
sleep 2
shot rate_prompt
grep -q '"launches":5' "$work/data/pellimore_rate_dialog.json" || fail "the launch was not counted"
# The panel is a cream card in the middle of the screen: most of a central strip is light.
card=$(canvas_rect 200 200 400 60)
light=$(identify -format '%[fx:mean]' "$work/rate_prompt.png[$card]")
awk -v m="$light" 'BEGIN { exit !(m > 0.6) }' || fail "no light dialog card in the middle (mean $light)"
# The message line holds dark glyph strokes, not an empty card.
ink=$(convert "$work/rate_prompt.png[$card]" -colorspace Gray -threshold 40% -negate -format '%[fx:mean]' info:)
awk -v m="$ink" 'BEGIN { exit !(m > 0.02) }' || fail "the dialog shows no text (ink $ink)"

# "取消" (don't ask again) closes it and is remembered.
click_canvas 560 272
sleep 1
grep -q '"declined":true' "$work/data/pellimore_rate_dialog.json" || fail "the cancel answer was not stored"
echo "PASS: the Simplified Chinese rate prompt was drawn and answered"
