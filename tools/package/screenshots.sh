#!/usr/bin/env bash
# Redraws the software-centre screenshots (packaging/screenshots/) with the headless
# renderer, from a throwaway data folder so the player's progress is neither read nor
# touched. Run after a build: tools/package/screenshots.sh [path/to/mahjong]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/default/app/mahjong}
out=packaging/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
shot() { "$game" --headless --data-dir "$data" --size 1280x720 --seed 7 --screenshot "$out/$1" "${@:2}"; }
shot title.png --scene TitleScene --frames 200
shot level-select.png --scene LevelSelectScene --frames 200
shot board.png --level 3 --frames 400
echo "screenshots written to $out"
