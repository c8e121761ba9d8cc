#!/usr/bin/env bash
# Installs the build into a throwaway DESTDIR, moves the tree elsewhere (the install must
# not depend on its prefix), then runs the installed game headless from another working
# folder and checks that it read the installed data, not the source tree's. Validates the
# launcher and the metainfo when the validators are installed.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >/dev/null
mv "$root/dest/usr" "$root/moved"
prefix="$root/moved"

for f in bin/mahjong share/mahjong/layouts/levels.txt share/man/man6/mahjong.6 \
         share/applications/com.fennelharbor.mahjong.desktop \
         share/metainfo/com.fennelharbor.mahjong.metainfo.xml \
         share/icons/hicolor/scalable/apps/com.fennelharbor.mahjong.svg \
         share/icons/hicolor/16x16/apps/com.fennelharbor.mahjong.png \
         share/icons/hicolor/512x512/apps/com.fennelharbor.mahjong.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done

mkdir "$root/elsewhere"
cd "$root/elsewhere"
log=$(env -u MAHJONG_ASSETS MAHJONG_DEBUG=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$prefix/bin/mahjong" --headless --frames 10 --data-dir "$root/data" --screenshot "$root/shot.png" 2>&1)
grep -qF "assets: $prefix/share/mahjong" <<<"$log" || { echo "did not use the installed data:" >&2; echo "$log" >&2; exit 1; }
[ -s "$root/shot.png" ] || { echo "no screenshot" >&2; exit 1; }
# Nothing is written next to the executable or into the working folder.
[ -z "$(ls -A "$root/elsewhere")" ] || { echo "wrote into the working folder: $(ls -A)" >&2; exit 1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/com.fennelharbor.mahjong.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --no-color "$prefix/share/metainfo/com.fennelharbor.mahjong.metainfo.xml" >/dev/null
fi
if command -v man >/dev/null; then
  man -l "$prefix/share/man/man6/mahjong.6" 2>&1 >/dev/null | grep . && { echo "man page warnings" >&2; exit 1; }
fi
echo "install test passed"
