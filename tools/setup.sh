#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12; quick when all is there.
set -euo pipefail

packages=(
  cmake ninja-build make pkg-config
  g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  libz-mingw-w64-dev
  wine wine32:i386
  xvfb x11-utils imagemagick fonts-wqy-microhei locales
  googletest libgtest-dev libbenchmark-dev
  zlib1g-dev libminizip-dev minizip unzip zip
  dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

have_zlib_source() { ls /usr/src/zlib-source/contrib/minizip/unzip.c >/dev/null 2>&1 || ls "$(dirname "$0")/../build/zlib-source"/zlib-*/contrib/minizip/unzip.c >/dev/null 2>&1; }

need_locale=0
locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$' || need_locale=1

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing: ${missing[*]}${need_locale:+ (and the zh_CN.UTF-8 locale)}" >&2
  echo "Run as root once: sudo bash tools/setup.sh" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -ne 0 ]; then
  dpkg --print-foreign-architectures | grep -q '^i386$' || dpkg --add-architecture i386
  # apt-get source needs a deb-src entry; derive it from the machine's own deb entry.
  if [ -f /etc/apt/sources.list.d/debian.sources ] && ! grep -q '^Types:.*deb-src' /etc/apt/sources.list.d/debian.sources \
     && [ ! -f /etc/apt/sources.list.d/debian-src.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > /etc/apt/sources.list.d/debian-src.sources
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ $need_locale -eq 1 ]; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 || true
fi
