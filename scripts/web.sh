#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the libraries for WebAssembly once
# (kept in .cache/web-deps/ and reused), builds the game into build/web/ and serves it.
#   scripts/web.sh                 build and serve on 127.0.0.1:8080 (the address is printed)
#   scripts/web.sh --build-only    build only (the test command uses this)
#   scripts/web.sh --port N        serve on another port
#   scripts/web.sh --host ADDR     serve on another address of this machine, e.g. for a phone
#                                  on the same network (browsers install and cache the app only
#                                  on 127.0.0.1 or over https)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

serve=1
port=8080
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port=$2; shift ;;
    --host) host=$2; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

jobs=2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# --- what the web build needs beyond the desktop's packages -------------------------------------
packages=(emscripten chromium dpkg-dev tcl node-acorn brotli python3
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev fonts-dejavu-core
  cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with another build of node; Debian's own package only where there is none.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The browser test's driver, at the versions of its lockfile.
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  echo "web: installing the browser test's node packages (tests/web/package-lock.json)"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
# emscripten's JS optimiser needs Debian's acorn, which node does not look for by itself.
NODE_PATH=$(dirname "$(dpkg -L node-acorn | grep -m1 '/node_modules/acorn$\|/nodejs/acorn$')")
export NODE_PATH

# --- the libraries, from Debian's source packages, built once ------------------------------------
deps="$root/.cache/web-deps"
prefix="$deps/prefix"
stamp="$deps/built-v1"
if [ ! -f "$stamp" ]; then
  start=$(date +%s)
  mkdir -p "$deps/src" "$prefix/lib" "$prefix/include"
  cd "$deps/src"
  if ! ls -d libsdl2-2* libsdl2-mixer-* imgui-* sqlite3-* >/dev/null 2>&1; then
    # Source entries with the same archives as the machine's binary ones.
    if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
      src=/etc/apt/sources.list.d/islands-deb-src.sources
      echo "web: adding source entries ($src)"
      for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$src" ] && continue
        sed -n 's/^Types: deb$/Types: deb-src/; /^#/d; p' "$f"
        echo
      done | $sudo tee "$src" >/dev/null
      if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee -a "$src" >/dev/null
      fi
      $sudo apt-get update -q
    fi
    echo "web: fetching the sources of SDL2, SDL2_mixer, Dear ImGui and SQLite"
    apt-get source -q --download-only libsdl2 libsdl2-mixer imgui sqlite3 >/dev/null
    for dsc in *.dsc; do dpkg-source -x --skip-patches "$dsc" >/dev/null 2>&1 || dpkg-source -x "$dsc" >/dev/null; done
  fi
  sdl=$(ls -d "$deps"/src/libsdl2-2*/ | head -1)
  mixer=$(ls -d "$deps"/src/libsdl2-mixer-*/ | head -1)
  imgui=$(ls -d "$deps"/src/imgui-*/ | head -1)
  sqlite=$(ls -d "$deps"/src/sqlite3-*/ | head -1)

  echo "web: building SDL2 for wasm"
  emcmake cmake -S "$sdl" -B "$deps/build/sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$deps/build/sdl" -j "$jobs" >/dev/null
  cmake --install "$deps/build/sdl" >/dev/null

  echo "web: building SDL2_mixer (WAV and OGG) for wasm"
  emcmake cmake -S "$mixer" -B "$deps/build/mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_CMD=OFF >/dev/null
  cmake --build "$deps/build/mixer" -j "$jobs" >/dev/null
  cmake --install "$deps/build/mixer" >/dev/null

  echo "web: building SQLite for wasm"
  rm -rf "$deps/build/sqlite" && mkdir -p "$deps/build/sqlite"
  (cd "$deps/build/sqlite" && "$sqlite/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$deps/build/sqlite/sqlite3.c" \
    -o "$deps/build/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite/sqlite3.o"
  cp "$deps/build/sqlite/sqlite3.h" "$prefix/include/"

  echo "web: building Dear ImGui for wasm"
  rm -rf "$deps/build/imgui" && mkdir -p "$deps/build/imgui" "$prefix/include/imgui/backends"
  objs=()
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
    backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    o="$deps/build/imgui/$(basename "$f" .cpp).o"
    emcc -O2 -std=c++17 -I"$imgui" -I"$prefix/include/SDL2" -c "$imgui/$f" -o "$o" &
    objs+=("$o")
    if [ $(jobs -rp | wc -l) -ge $jobs ]; then wait -n; fi
  done
  wait
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$imgui"/*.h "$prefix/include/imgui/"
  cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3*.h \
    "$prefix/include/imgui/backends/"
  touch "$stamp"
  echo "web: libraries built in $(( $(date +%s) - start )) s (kept in $deps)"
  cd "$root"
fi

# --- the game ------------------------------------------------------------------------------------
echo "web: building the game"
cmake --preset web -DISLANDS_WEB_DEPS="$prefix" >/dev/null
cmake --build --preset web -j "$jobs"

if [ "$serve" -eq 0 ]; then
  echo "web: built into $root/build/web/"
  exit 0
fi
echo "web: serving build/web/ — open http://$host:$port/ (Ctrl-C stops)"
exec python3 "$root/scripts/web_serve.py" --bind "$host" --port "$port" "$root/build/web"
