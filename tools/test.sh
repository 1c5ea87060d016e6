#!/usr/bin/env bash
# The test command: installs what is missing, then runs every test: native unit
# tests, the same under AddressSanitizer/UBSan, the Windows unit and end-to-end
# tests under Wine, two builds of setup.exe compared byte for byte, and the
# archive fuzzer for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
jobs=$(nproc)

echo "== native"
bash "$root/tools/build.sh" native
ctest --test-dir "$root/build/native" --output-on-failure -j "$jobs"

echo "== sanitizers"
bash "$root/tools/build.sh" sanitizers
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build/sanitizers" --output-on-failure -j "$jobs"

echo "== windows (wine)"
bash "$root/tools/build.sh" windows
(
  source "$root/tools/wine-env.sh"
  wine_env_start
  trap wine_env_stop EXIT
  # The installation is also tested on a Western, a Traditional Chinese, a Japanese
  # and a Korean Windows, and on a 64-bit one.
  wine_env_start_prefixes 1252 950 932 949 win64
  ctest --test-dir "$root/build/win" --output-on-failure -j 4
)

echo "== reproducible builds"
bash "$root/tests/release/reproducible.sh"

if [ -x "$root/tools/fuzz.sh" ] || [ -f "$root/tools/fuzz.sh" ]; then
  echo "== fuzzing the archive reader"
  bash "$root/tools/fuzz.sh" "${SETUP_FUZZ_SECONDS:-60}"
fi
