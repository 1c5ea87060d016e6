#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and fetches Debian's
# zlib source (for minizip) into build/zlib-source. Quick when all is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build pkg-config
  g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  libz-mingw-w64-dev
  wine wine32:i386 wine64
  xvfb imagemagick fonts-wqy-microhei locales
  googletest libgtest-dev libbenchmark-dev
  zlib1g-dev libminizip-dev unzip zip
  osslsigncode openssl
  dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
zlib_source=$root/build/zlib-source
have_zlib_source() { compgen -G "$zlib_source/zlib-*/contrib/minizip/unzip.c" >/dev/null; }

if [ ${#missing[@]} -eq 0 ] && have_zlib_source; then
  exit 0
fi

as_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing ${missing[*]:-}; run once as root: sudo bash tools/setup.sh" >&2
    exit 1
  fi
}

export DEBIAN_FRONTEND=noninteractive
have_deb_src() { grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; }
if [ ${#missing[@]} -ne 0 ] || { ! have_zlib_source && ! have_deb_src; }; then
  as_root
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  # apt-get source needs a deb-src entry: the machine's own entries, as deb-src.
  if ! have_deb_src; then
    source "$root/tools/deb-src.sh"
    write_deb_src_entries /etc/apt/sources.list /etc/apt/sources.list.d/debian.sources \
      /etc/apt/sources.list.d \
      || echo "setup: no deb entry in /etc/apt/sources.list or debian.sources to derive a deb-src entry from" >&2
  fi
  apt-get update -qq
  if [ ${#missing[@]} -ne 0 ]; then
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

if ! have_zlib_source; then
  rm -rf "$zlib_source"
  mkdir -p "$zlib_source"
  (
    cd "$zlib_source"
    # The newest source version may be missing from a mirror; try each one listed.
    apt-get source -qq zlib >/dev/null 2>&1 && exit 0
    for version in $(apt-cache showsrc zlib | sed -n 's/^Version: //p' | sort -ru); do
      apt-get source -qq "zlib=$version" >/dev/null 2>&1 && exit 0
    done
    exit 1
  ) || { echo "setup: could not fetch Debian's zlib source" >&2; exit 1; }
fi
