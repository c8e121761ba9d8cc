#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what is missing,
# configures, builds, then either starts the game or runs the whole test suite.
#   tools/dev.sh play [game options...]
#   tools/dev.sh test
#   tools/dev.sh package   (a .deb in build/default, from `cpack -G DEB`)
#   tools/dev.sh measure [measure.py options]   (start-up, idle CPU, memory, frame work)
#   tools/dev.sh web       (the browser build in build/web/: index.html, .js, .wasm, .data)
#   tools/dev.sh web-test  (that build in Debian's headless chromium)
set -euo pipefail

cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpugixml-dev
          libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libcpp-httplib-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          desktop-file-utils appstream python3 xvfb)

install_missing() {  # install_missing [PACKAGE...]: the given packages, or PACKAGES
  local wanted=("$@") missing=()
  [ $# -gt 0 ] || wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

WEB_PACKAGES=(emscripten node-acorn chromium npm)  # npm: for playwright-core (tools/web)

# The browser build: the libraries from Debian's sources (cached), then the game.
build_web() {
  local wanted=("${WEB_PACKAGES[@]}")
  # node and npm may come from elsewhere than Debian (nodesource): keep those.
  command -v npm >/dev/null && wanted=(emscripten node-acorn chromium)
  install_missing "${wanted[@]}"
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  tools/web/build_deps.sh
  cmake --preset web >/dev/null
  cmake --build --preset web
  cp build/web/game/app/index.html build/web/game/app/index.js build/web/game/app/index.wasm \
     build/web/game/app/index.data build/web/
  echo "browser build in build/web/ (serve it, e.g. python3 -m http.server -d build/web)"
}

web_test() {
  [ -d tools/web/node_modules/playwright-core ] || (cd tools/web && npm ci --no-audit --no-fund)
  node tools/web/web_test.mjs build/web "$@"
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

cmd=${1:-}
shift || true
case "$cmd" in
  play)
    install_missing
    build default
    exec ./build/default/app/mahjong "$@"
    ;;
  test)
    install_missing
    build default
    ctest --preset default "$@"
    ;;
  package)
    install_missing
    build default
    (cd build/default && cpack -G DEB)
    ;;
  measure)
    install_missing
    build default
    exec /usr/bin/python3 tools/measure.py "$@"
    ;;
  web)
    build_web
    ;;
  web-test)
    [ -f build/web/index.wasm ] || build_web
    web_test "$@"
    ;;
  *)
    echo "usage: tools/dev.sh play [game options] | test | package | measure | web | web-test" >&2
    exit 2
    ;;
esac
