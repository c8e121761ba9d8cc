#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what is missing,
# configures, builds, then either starts the game or runs the whole test suite.
#   tools/dev.sh play [game options...]
#   tools/dev.sh test
#   tools/dev.sh package   (a .deb in build/default, from `cpack -G DEB`)
set -euo pipefail

cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpugixml-dev
          libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libcpp-httplib-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          desktop-file-utils appstream)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
  *)
    echo "usage: tools/dev.sh play [game options] | tools/dev.sh test | tools/dev.sh package" >&2
    exit 2
    ;;
esac
