#!/bin/bash
# `cmake --install` into a fresh prefix outside any checkout: the game, its assets, the menu entry,
# the icons, the manual page and the metainfo land where a desktop looks, and the installed game,
# started from another folder with no options, plays on the installed assets.
# Usage: install_test.sh CMAKE BUILD_DIR SCRATCH_DIR
set -u
cmake=$1 build=$2 work=$3
rm -rf "$work" && mkdir -p "$work/elsewhere"
# Under /tmp, so that a lookup which climbs the folders cannot come upon a checkout's assets.
prefix=$(mktemp -d /tmp/pellimore-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
for f in bin/pellimore share/pellimore/settings.json share/pellimore/layout/index.json \
         share/pellimore/pictures/shell/splash.svg share/applications/pellimore.desktop \
         share/icons/hicolor/scalable/apps/pellimore.svg share/icons/hicolor/48x48/apps/pellimore.png \
         share/icons/hicolor/256x256/apps/pellimore.png share/man/man6/pellimore.6 \
         share/metainfo/io.github.pellimore.Pellimore.metainfo.xml; do
    [ -s "$prefix/$f" ] || fail "$f was not installed"
done
[ -x "$prefix/bin/pellimore" ] || fail "the installed game cannot be run"
grep -q '^Exec=pellimore$' "$prefix/share/applications/pellimore.desktop" || fail "the menu entry does not start pellimore"
grep -q '^Icon=pellimore$' "$prefix/share/applications/pellimore.desktop" || fail "the menu entry names no icon"
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$prefix/share/applications/pellimore.desktop" || fail "the menu entry is not valid"
fi
metainfo="$prefix/share/metainfo/io.github.pellimore.Pellimore.metainfo.xml"
# The software centres find the menu entry through the metainfo's launchable.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -e "$prefix/share/applications/$launchable" ] || fail "the metainfo launches \"$launchable\", which is not installed"
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$metainfo" > "$work/appstream.out" 2>&1 ||
        { cat "$work/appstream.out"; fail "the metainfo is not valid"; }
    # The installed tree as a software centre reads it: the metainfo with the menu entry it names.
    appstreamcli validate-tree --no-net "$prefix" > "$work/appstream-tree.out" 2>&1 ||
        { cat "$work/appstream-tree.out"; fail "the installed metainfo and menu entry do not agree"; }
else
    echo "skipped the metainfo check: appstreamcli is not installed"
fi
# The page renders with no warning from man or groff, as Debian's own check reads it.
if command -v man > /dev/null; then
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man6/pellimore.6" \
        > "$work/man.out" 2> "$work/man.err" || fail "man could not render the page: $(cat "$work/man.err")"
    [ -s "$work/man.err" ] && fail "the manual page renders with warnings: $(cat "$work/man.err")"
else
    echo "skipped the manual page check: man is not installed"
fi

# The installed settings carry a mark the checkout's do not: the address the start-up logs.
python3 - "$prefix/share/pellimore/settings.json" <<'PY'
import json, sys
path = sys.argv[1]
settings = json.load(open(path, encoding="utf-8"))
settings["manifest_url"] = "http://127.0.0.1:9/installed-copy/"
json.dump(settings, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
printf 'wait 5000\nexpect scene 2\ntap playnupp\nexpect scene 3\n' > "$work/play.script"

play() {  # play NAME [ENV...]: the installed game from another folder
    local name=$1
    shift
    (cd "$work/elsewhere" && env -u PELLIMORE_ASSETS -u http_proxy "$@" "$prefix/bin/pellimore" --headless \
        --data-dir "$work/$name-data" --log "$work/$name.log" --script "$work/play.script" > "$work/$name.out")
    local code=$?
    [ "$code" = 0 ] || { cat "$work/$name.out"; tail -n 20 "$work/$name.log"; fail "the $name run exited $code"; }
}

play installed
grep -q "load manifest http://127.0.0.1:9/installed-copy/" "$work/installed.log" ||
    { tail -n 20 "$work/installed.log"; fail "the installed game did not read the installed assets"; }

# PELLIMORE_ASSETS still wins over the installed folder.
play override PELLIMORE_ASSETS="$(cd "$(dirname "$0")/../.." && pwd)/assets"
grep -q "installed-copy" "$work/override.log" && fail "PELLIMORE_ASSETS did not override the installed assets"
echo "PASS: installed files, metainfo and manual page, the installed game on its own assets from another folder, the override"
