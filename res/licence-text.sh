#!/usr/bin/env bash
# Turns a UTF-8 licence text into the bytes of one licence resource.
#
#   res/licence-text.sh CHARSET INPUT OUTPUT
#
# The output is INPUT in CHARSET (GBK, BIG5 or ASCII) with every line, the last
# one too, ended by CR LF and no terminating zero. iconv refuses any character
# that CHARSET cannot hold, so a lossy conversion stops the build. ICONV names
# the iconv program (default: iconv on the PATH).
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 CHARSET INPUT OUTPUT" >&2
  exit 2
fi
charset=$1 input=$2 output=$3
trap 'rm -f "$output.tmp"' EXIT

LC_ALL=C awk '{ sub(/\r$/, ""); printf "%s\r\n", $0 }' "$input" \
  | "${ICONV:-iconv}" -f UTF-8 -t "$charset" > "$output.tmp"
mv "$output.tmp" "$output"
