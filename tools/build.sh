#!/usr/bin/env bash
# build.sh [windows|native|sanitizers]...: configures and builds into build/.
# windows: setup.exe (copied to build/setup.exe), the sample product and the
# Windows tests; native: the portable code and its tests; sanitizers: the same
# with AddressSanitizer and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

configure() {  # dir, cmake arguments...
  local dir=$1; shift
  # A configure that failed leaves a cache without build.ninja: start that folder afresh.
  if [ -f "$dir/CMakeCache.txt" ] && [ ! -f "$dir/build.ninja" ]; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

for what in "${@:-windows}"; do
  case $what in
    windows)
      configure "$root/build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel
      cmake --build "$root/build/win" -j "$jobs"
      ;;
    native)
      configure "$root/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
      cmake --build "$root/build/native" -j "$jobs"
      ;;
    sanitizers)
      configure "$root/build/sanitizers" -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
      cmake --build "$root/build/sanitizers" -j "$jobs"
      ;;
    *) echo "build.sh: unknown build '$what'" >&2; exit 2 ;;
  esac
done
