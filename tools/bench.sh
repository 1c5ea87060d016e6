#!/usr/bin/env bash
# Benchmarks the archive reader natively beside unzip (Google Benchmark).
#
# How to run:  tools/bench.sh [benchmark options, e.g. --benchmark_filter=small]
# Builds bench/ into build/bench (Release), writes the two ZIP archives it measures into
# build/bench/data on the first run (fixed seed), and prints each full pass's time, entries/s
# and MB/s, then the reader's time as a ratio to `unzip -p archive > /dev/null`. Exits 3 when
# a ratio misses its goal. Not part of the test command.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
cmake -S "$root/bench" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
mkdir -p "$build/data"
ARCHIVE_BENCH_DATA=$build/data "$build/archive_bench" "$@"
