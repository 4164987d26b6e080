#!/bin/bash
# The game downloads its ad configuration from a real HTTP server on 127.0.0.1: the China address on
# a zh-CN device, a stored copy on the next start, a 404 and a malformed reply that change nothing.
# Usage: config_download_test.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
game=$1 work=$2
rm -rf "$work" && mkdir -p "$work/www/public/project/android/config" "$work/data"
package=air.com.tov.escape.pellimore
config="$work/www/public/project/android/config"
printf '{"ad_banner_ration_admob": 250, "hints_share": 7}' > "$config/${package}_china.manifest.json"
printf '{"ad_banner_ration_admob": 300' > "$config/$package.manifest.json.broken"

start_static_server "$work/www" "$work/server.log"
base="http://127.0.0.1:$port/public/project/"

run() {  # run NAME LANG SCRIPT: the headless game on the shared data folder
    printf '%s\n' "$3" > "$work/$1.script"
    env -u http_proxy -u https_proxy "$game" --headless --data-dir "$work/data" --lang "$2" \
        --setting "manifest_url=$base" --log "$work/$1.log" --script "$work/$1.script" > "$work/$1.out"
    local code=$?
    if [ "$code" != 0 ]; then
        echo "FAIL: run $1 exited $code"
        cat "$work/$1.out"
        tail -n 30 "$work/$1.log"
        exit 1
    fi
}

# A zh-CN device asks for the China address and applies and stores the reply.
run china zh-CN "sync
expect log \"updateAdManifest when load from server\"
expect log initAdPlatforms"
grep -q "\"GET /public/project/android/config/${package}_china.manifest.json" "$work/server.log" ||
    { echo "FAIL: the China address was not requested"; cat "$work/server.log"; exit 1; }
grep -q "ad_banner_ration_admob" "$work/data/pellimore_lek_so.json" || { echo "FAIL: the reply was not stored"; exit 1; }

# An English device asks for the standard address; a 404 keeps the stored copy.
run missing en "sync
expect log ioErrorHandler"
grep -q "\"GET /public/project/android/config/$package.manifest.json" "$work/server.log" ||
    { echo "FAIL: the standard address was not requested"; exit 1; }
grep -q "ad_banner_ration_admob" "$work/data/pellimore_lek_so.json" || { echo "FAIL: a 404 replaced the stored copy"; exit 1; }

# A malformed reply is logged, not stored, and the game plays on.
mv "$config/$package.manifest.json.broken" "$config/$package.manifest.json"
run malformed en "sync
expect log updateAdManifest
wait 5000
tap playnupp
expect scene 3"
grep -q '"hints_share": 7\|hints_share\\": 7' "$work/data/pellimore_lek_so.json" ||
    { echo "FAIL: the malformed reply replaced the stored copy"; cat "$work/data/pellimore_lek_so.json"; exit 1; }
echo "PASS: China address, stored copy, 404 and malformed reply"
