#!/usr/bin/env bash
# extract-payload.sh <setup.exe> <payload.zip>: copies the ZIP that setup.exe
# carries as its payload resource out of the program, byte for byte. Prints the
# ZIP's offset and size in setup.exe.
set -euo pipefail
export LC_ALL=C
[ $# -eq 2 ] || { echo "usage: $0 <setup.exe> <payload.zip>" >&2; exit 2; }
exe=$1 out=$2

u32() { od -An -t u4 -j "$1" -N 4 "$exe" | tr -d ' '; }
bytes() { od -An -t x1 -j "$1" -N "$2" "$exe" | tr -d ' \n'; }

# The end record names the central directory's size and offset from the ZIP's
# start; a start with a local header there is the archive.
for end in $(grep -obUaP 'PK\x05\x06' "$exe" | cut -d: -f1); do
  directory_size=$(u32 $((end + 12)))
  directory_offset=$(u32 $((end + 16)))
  comment_length=$(od -An -t u2 -j $((end + 20)) -N 2 "$exe" | tr -d ' ')
  start=$((end - directory_size - directory_offset))
  [ "$start" -ge 0 ] && [ "$(bytes "$start" 4)" = 504b0304 ] &&
    [ "$(bytes $((end - directory_size)) 4)" = 504b0102 ] || continue
  size=$((end + 22 + comment_length - start))
  dd if="$exe" of="$out" bs=64K iflag=skip_bytes,count_bytes skip="$start" count="$size" status=none
  echo "payload: $size bytes at offset $start"
  exit 0
done
echo "extract-payload: no ZIP archive found in $exe" >&2
exit 1
