#!/usr/bin/env bash
# Installs the Debian packages one use of the tree needs, and only those. Quick when all are present.
#
#   bash scripts/setup.sh [--dry-run] [play|test|web|all]      (default: all)
#
#   play   build the game and play it in a window (scripts/play.sh)
#   web    build the browser site and serve it (scripts/web.sh)
#   test   build the sanitised debug build and run every test (scripts/test.sh): play's and web's
#          packages and the test tools
#   all    everything above and the benchmarks
#
# --dry-run prints the packages the use needs and which of them are missing, and installs nothing.
set -euo pipefail

# Building the game and playing it.
play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-wqy-microhei
  nlohmann-json3-dev libcurl4-openssl-dev
)
# The browser build: Debian's emscripten, whose JavaScript helpers (node-acorn) it finds only through
# NODE_PATH; python3 serves the site; sox makes the MP3 copies of the sounds for the browsers that
# decode no Ogg Vorbis.
web=(
  cmake ninja-build nlohmann-json3-dev
  emscripten nodejs node-acorn python3
  sox libsox-fmt-mp3
)
# The tests on top of both: GoogleTest, the real window under Xvfb driven by xdotool and checked
# with ImageMagick, the menu entry's and the metainfo's validators, the manual page's renderer, and
# the page's tests in Debian's Chromium headless, driven from python3.
test_tools=(
  libgtest-dev libgmock-dev googletest
  xvfb xdotool imagemagick desktop-file-utils appstream man-db
  python3 chromium python3-websocket
)
# The benchmarks (bench/).
bench=(libbenchmark-dev)

dry_run=0
use=all
for arg in "$@"; do
  case "$arg" in
    --dry-run) dry_run=1 ;;
    play|web|test|all) use=$arg ;;
    *) echo "usage: bash scripts/setup.sh [--dry-run] [play|test|web|all]" >&2; exit 2 ;;
  esac
done

case "$use" in
  play) wanted=("${play[@]}") ;;
  web) wanted=("${web[@]}") ;;
  test) wanted=("${play[@]}" "${web[@]}" "${test_tools[@]}") ;;
  all) wanted=("${play[@]}" "${web[@]}" "${test_tools[@]}" "${bench[@]}") ;;
esac

# Each package once, in the order first named.
packages=()
declare -A seen=()
for p in "${wanted[@]}"; do
  [ -n "${seen[$p]:-}" ] && continue
  seen[$p]=1
  packages+=("$p")
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "$dry_run" -eq 1 ]; then
  echo "$use needs: ${packages[*]}"
  echo "missing: ${missing[*]:-none}"
  exit 0
fi
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
