#!/usr/bin/env bash
# Installs the Debian packages Islands builds against, and only those that are missing.
set -euo pipefail

# The fonts: DejaVu for Latin, Greek, Cyrillic, Hebrew and Arabic; small typefaces for names in
# Chinese, Japanese and Korean, Devanagari and Thai, read only when a name needs them.
packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev libglm-dev nlohmann-json3-dev
  libsqlite3-dev libspdlog-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev fonts-dejavu-core fonts-wqy-microhei fonts-lohit-deva fonts-tlwg-garuda-ttf xvfb xauth libgl1-mesa-dri jq
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
