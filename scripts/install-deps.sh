#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: only missing packages are installed, with one apt-get update.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config clang lld lld-16
  # engine dependencies
  libbullet-dev liblua5.1-0-dev zlib1g-dev libpng-dev libjpeg-dev
  libvorbis-dev libogg-dev libtinyxml-dev libarchive-dev lib3ds-dev
  librecast-dev libstb-dev libcal3d12-dev libopenal-dev
  libgl-dev libx11-dev libxi-dev libxfixes-dev libxrandr-dev libxtst-dev
  # tests, benchmarks and fixtures
  xvfb xauth libxtst-dev libgl1-mesa-dri libgtest-dev libgmock-dev libbenchmark-dev glslang-tools
  libglm-dev librttr-dev libcereal-dev libpixman-1-dev p7zip-full zip python3
  libspng-dev fonts-dejavu-core libmeshoptimizer-dev libnanoflann-dev libgif-dev libdeflate-dev
  libtinyobjloader-dev libassimp-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
