#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what is missing,
# configures, builds, then either starts the game or runs the whole test suite.
#   tools/dev.sh play [game options...]
#   tools/dev.sh test [ctest options...]
#   tools/dev.sh asan [ctest options...]   the suite under AddressSanitizer + UBSan
#   tools/dev.sh bench [name] [benchmark options...]   every bench/ program, or one
#   tools/dev.sh format [--check]   clang-format over the tree (--check: change nothing,
#                                   fail when a file is not in the house style)
#   tools/dev.sh tidy [file...]     clang-tidy (.clang-tidy) over the sources, or the files given
#   tools/dev.sh package            a .deb in build/default, from `cpack -G DEB`
#   tools/dev.sh measure [measure.py options]   start-up, idle CPU, memory, frame work
set -euo pipefail

cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpugixml-dev
          libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libcpp-httplib-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
          desktop-file-utils appstream python3 xvfb)

# Only `format` and `tidy` need these.
STYLE_PACKAGES=(clang-format clang-tidy)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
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

# The C++ files of the tree that git knows (generated and build files are not).
sources() { git ls-files '*.cpp' '*.h'; }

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
  asan)
    install_missing
    build asan
    ctest --preset asan "$@"
    ;;
  bench)
    install_missing
    build default
    filter=${1:-}
    shift || true
    for program in build/default/bench/*_bench; do
      [ -n "$filter" ] && [[ "$(basename "$program")" != *"$filter"* ]] && continue
      echo "== $(basename "$program")"
      "$program" "$@"
    done
    ;;
  format)
    install_missing "${STYLE_PACKAGES[@]}"
    if [ "${1:-}" = "--check" ]; then
      sources | xargs clang-format --dry-run -Werror
    else
      sources | xargs clang-format -i
    fi
    ;;
  tidy)
    install_missing "${STYLE_PACKAGES[@]}"
    cmake --preset default >/dev/null  # writes build/default/compile_commands.json
    if [ $# -gt 0 ]; then
      clang-tidy -p build/default --quiet "$@"
    else
      # Every translation unit of the tree, in parallel; the floor checks
      # (tests/floors, which must not compile) are left out.
      run-clang-tidy -p build/default -quiet "$(pwd)/(engine|game|scenes|app|bench|tests/(engine|game|scenes|support))/.*\.cpp$"
    fi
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
  *)
    echo "usage: tools/dev.sh play [game options] | test | asan | bench [name] | format [--check] | tidy [file...] | package | measure" >&2
    exit 2
    ;;
esac
