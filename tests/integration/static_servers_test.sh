#!/bin/bash
# The example server folder, served as it is by a plain static file server on 127.0.0.1, gives the
# game its configuration (standard and China), the promotion list and the logos; with no server set
# the game asks for nothing and says once that it runs on its own configuration.
# Usage: static_servers_test.sh PELLIMORE_BINARY EXAMPLE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
game=$1 example=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
package=air.com.tov.escape.pellimore

start_static_server "$example" "$work/server.log"
host="http://127.0.0.1:$port"

fail() { echo "FAIL: $*"; exit 1; }

run() {  # run NAME LANG SCRIPT [OPTIONS...]: the headless game on a data folder of its own
    local name=$1 lang=$2 script=$3
    shift 3
    mkdir -p "$work/$name"
    printf '%s\n' "$script" > "$work/$name/script"
    env -u http_proxy -u https_proxy -u PELLIMORE_ASSETS "$game" --headless --data-dir "$work/$name/data" \
        --lang "$lang" --log "$work/$name/log" --script "$work/$name/script" "$@" > "$work/$name/out"
    local code=$?
    if [ "$code" != 0 ]; then
        cat "$work/$name/out"
        tail -n 30 "$work/$name/log"
        fail "run $name exited $code"
    fi
}
served() { grep -q "\"GET $1 HTTP" "$work/server.log" || { cat "$work/server.log"; fail "$1 was not asked for"; }; }

# Every download of a start ends within the first sync, long before the splash goes: the
# configuration, then the list it turns on, then each logo, whose name fits its tile uncut. The strip
# of two tiles (x 330 to 470) is there once the splash has gone, at the top of the title and at the
# bottom of the level select, and a tap on a logo opens that app's page.
run standard en "sync
expect log \"updateAdManifest when load from server\"
expect log \"load promotion list $host/public/project/android/promotion/$package.json\"
expect log \"onAppItemLogoLoaded 1 Castle 0 0 true\"
expect log \"onAppItemLogoLoaded 2 Night Ship 70 0 true\"
tapat 362 42
wait 5000
expect scene 2
tapat 362 42
expect opened 913845207
tap playnupp
expect scene 3
tapat 432 432
expect opened 926471835" --setting "manifest_url=$host/public/project/" --setting "promotion_host=$host"
served "/public/project/android/config/$package.manifest.json"
served "/public/project/android/promotion/$package.json"
served "/public/project/logo/913845207/72.png"
served "/public/project/logo/926471835/72.png"
grep -q "promotion_enable" "$work/standard/data/pellimore_lek_so.json" || fail "the configuration was not stored"
grep -E "ioErrorHandler|securityErrorHandler|Error Log" "$work/standard/log" && fail "a download failed"

# A zh-CN device reads the China configuration and the Chinese names.
run china zh-CN "sync
expect log \"updateAdManifest when load from server\"
expect log \"onAppItemLogoLoaded 1 逃出城门 0 0 true\"
expect log \"onAppItemLogoLoaded 2 逃离夜航船 70 0 true\"" --setting "manifest_url=$host/public/project/" --setting "promotion_host=$host"
served "/public/project/android/config/${package}_china.manifest.json"
grep -q "ad_banner_ration_baidu" "$work/china/data/pellimore_lek_so.json" || fail "the China configuration was not stored"

# The shipped settings name no server: nothing is asked, one line says so, and the game plays.
requests=$(grep -c '"GET ' "$work/server.log")
run none en "sync
wait 5000
tap playnupp
expect scene 3"
[ "$(grep -c 'no configuration server is set (manifest_url is empty): the game runs on its built-in configuration' "$work/none/log")" = 1 ] ||
    { cat "$work/none/log"; fail "the built-in configuration was not announced once"; }
grep -E "load manifest|load promotion list|Failed to connect|ioErrorHandler" "$work/none/log" && fail "a download was tried"
grep -q "initAdPlatforms" "$work/none/log" || fail "the ad mediator did not start"
[ "$(grep -c '"GET ' "$work/server.log")" = "$requests" ] || fail "the server was asked without being set"
echo "PASS: configuration, China configuration, promotion list and logos from the example folder; none without a server"
