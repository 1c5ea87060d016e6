#!/usr/bin/env bash
# Fuzzes the archive reader with libFuzzer under AddressSanitizer and UBSan.
#
# How to run:  tools/fuzz.sh [seconds [runs [processes]]]   (default 60 s; 0 s: no time limit)
#              nice tools/fuzz.sh 0 10000000 12   the long run: ten million executions, 12 processes
# Builds build/fuzz/archive_fuzzer with clang from archive/*.cpp, framework/CString.cpp and
# tests/fuzz/ArchiveFuzzer.cpp, writes seed archives to build/fuzz/seeds, then fuzzes for the
# given time, growing build/fuzz/corpus. Exits non-zero when the fuzzer finds a fault; the
# input that caused it is left as build/fuzz/crash-* (or leak-*, timeout-*, oom-*).
# Replay one:  build/fuzz/archive_fuzzer build/fuzz/crash-<hash>
set -euo pipefail

seconds=${1:-60}
runs=${2:-}
limits=(-max_total_time="$seconds")
[ -z "$runs" ] || limits+=(-runs="$runs")
processes=${3:-1}
[ "$processes" -le 1 ] || limits+=(-fork="$processes")
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz
mkdir -p "$out/obj" "$out/corpus"
rm -rf "$out/seeds"
mkdir -p "$out/seeds"

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
cxx=(clang++ -std=c++17 -g -O1 -I"$root")

# minizip from Debian's zlib source when tools/setup.sh has fetched it: built instrumented,
# the fuzzer finds its way through the ZIP parser too. Otherwise the installed library.
minizip_contrib=$(ls -d "$root"/build/zlib-source/zlib-*/contrib 2>/dev/null | head -n 1 || true)
minizip_objects=()
minizip_link=(-lminizip)
if [ -n "$minizip_contrib" ]; then
  cxx+=(-isystem "$minizip_contrib")
  for source in unzip ioapi; do
    clang -g -O1 -w -fsanitize=fuzzer-no-link $sanitize -c "$minizip_contrib/minizip/$source.c" -o "$out/obj/$source.o"
    minizip_objects+=("$out/obj/$source.o")
  done
  minizip_link=()
fi

"${cxx[@]}" -fsanitize=fuzzer $sanitize \
  "$root"/archive/*.cpp "$root/framework/CString.cpp" "$root/tests/fuzz/ArchiveFuzzer.cpp" \
  "${minizip_objects[@]}" "${minizip_link[@]}" -lz -o "$out/archive_fuzzer"

# Seeds: the unit tests' kinds of fixtures, and archives made by the usual tools.
"${cxx[@]}" "$root/tests/fuzz/MakeCorpus.cpp" "$root/tests/archive/ArchiveFixtures.cpp" -lz -o "$out/make_corpus"
"$out/make_corpus" "$out/seeds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs"
printf '[Specs]\r\nCount=2\r\n' > "$work/SpecsList.ini"
head -c 1500 "$root/tests/archive/ArchiveFixtures.cpp" > "$work/docs/notes.txt"
(cd "$work" && zip -q -r "$out/seeds/tool.zip" SpecsList.ini docs \
  && zip -q -0 "$out/seeds/tool-stored.zip" SpecsList.ini \
  && tar -cf "$out/seeds/tool.tar" SpecsList.ini docs \
  && tar -czf "$out/seeds/tool.tar.gz" SpecsList.ini docs \
  && gzip -c SpecsList.ini > "$out/seeds/tool.gz")

cd "$out"
# The fuzzer's progress lines go to fuzz.log; on a finding its end is shown here.
started=$(date +%s)
if ! ./archive_fuzzer "${limits[@]}" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" "$out/seeds" > "$out/fuzz.log" 2>&1; then
  tail -n 60 "$out/fuzz.log"
  echo "fuzz: the archive reader failed; see build/fuzz/fuzz.log and build/fuzz/crash-*" >&2
  exit 1
fi
elapsed=$(( $(date +%s) - started ))
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz.log")
# With several processes there are no final stats; the last progress line counts them all.
[ -n "$executions" ] || executions=$(grep -oE '^#[0-9]+' "$out/fuzz.log" | tail -n 1 | tr -d '#')
echo "fuzz: nothing found in ${executions:-?} executions, $elapsed s, $(( ${executions:-0} / (elapsed > 0 ? elapsed : 1) )) executions/s"
