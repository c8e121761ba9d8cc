#!/usr/bin/env bash
# Builds the third-party libraries of the browser target from Debian's own source
# packages (SDL2, pugixml) with Debian's emscripten, into build/web/third_party. Emscripten's
# ports would download from the internet; this never does more than `apt-get source`
# through a private source list and lists folder, so the system's apt setup is untouched.
# Header-only libraries (stb, nlohmann-json) come from the installed -dev packages.
# Cached: a finished library is not built again.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD/build/web/third_party
prefix=$root/prefix
src=$root/src
apt_dir=$root/apt
mkdir -p "$prefix" "$src" "$apt_dir/parts" "$apt_dir/lists/partial"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's JS optimiser needs acorn from there

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat >"$apt_dir/parts/sources.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)

fetch() {  # fetch PACKAGE: unpacks the Debian source of PACKAGE under $src, once
  local pkg=$1
  if ! ls "$src"/"$pkg"_*.orig.tar.* >/dev/null 2>&1; then
    [ -f "$apt_dir/updated" ] || { apt-get "${apt_opts[@]}" update -qq && touch "$apt_dir/updated"; }
    (cd "$src" && apt-get "${apt_opts[@]}" source --download-only -qq "$pkg")
  fi
}

unpack() {  # unpack PACKAGE DIR: the upstream tree of PACKAGE as $src/DIR
  local pkg=$1 dir=$2
  [ -d "$src/$dir" ] || (cd "$src" && tar xf "$pkg"_*.orig.tar.* && ls -d "$src/$dir" >/dev/null)
}

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  fetch libsdl2
  unpack libsdl2 "SDL2-2.26.5"
  emcmake cmake -S "$src/SDL2-2.26.5" -B "$root/build-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$root/build-sdl2"
  cmake --install "$root/build-sdl2" >/dev/null
fi

if [ ! -f "$prefix/lib/libpugixml.a" ]; then
  fetch pugixml
  unpack pugixml "pugixml-1.13"
  emcmake cmake -S "$src/pugixml-1.13" -B "$root/build-pugixml" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$root/build-pugixml"
  cmake --install "$root/build-pugixml" >/dev/null
fi

# Header-only libraries: only their own folders, never all of /usr/include (whose glibc
# headers must not shadow emscripten's).
mkdir -p "$prefix/include"
ln -sfn /usr/include/stb "$prefix/include/stb"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
echo "third-party libraries ready in $prefix"
