#!/usr/bin/env bash
# check-version.sh <windres> <program.exe> <file name> <version> <ProductName.h>:
# the program's version resource names the version (numbers and text), the
# product's display name as UTF-16, a description and the original file name,
# in a simplified Chinese, Unicode string table.
set -u
export LC_ALL=C
windres=$1 exe=$2 file_name=$3 version=$4 name_header=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# How windres writes a string: printable ASCII as it is, other UTF-16 units as \x escapes.
windres_string() {
  local hex text="" unit i ascii=1
  hex=$(printf %s "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -v -tx1 | tr -d ' \n')
  for ((i = 0; i < ${#hex}; i += 4)); do
    unit=$((16#${hex:i:4}))
    if ((unit >= 0x20 && unit < 0x7f)); then
      text+=$(printf "\\x${hex:i+2:2}")
    else
      text+=$(printf '\\x%x' "$unit")
      ascii=0
    fi
  done
  if ((ascii)); then echo "\"$text\""; else echo "L\"$text\""; fi
}

resources=$("$windres" -i "$exe" -O rc 2>/dev/null) || { echo "FAIL: cannot read the resources of $exe"; exit 1; }
info=$(sed -n '/VERSIONINFO/,/^END/p' <<<"$resources")
[ -n "$info" ] || { echo "FAIL: $exe has no version resource"; exit 1; }
value() { sed -n "s/^[[:space:]]*VALUE \"$1\", //p" <<<"$info"; }
expect_value() {  # name, expected text as windres writes it
  local got; got=$(value "$1")
  [ "$got" = "$2" ] || fail "$1 is ${got:-missing}, expected $2"
}

IFS=. read -r -a numbers <<<"$version"
while [ ${#numbers[@]} -lt 4 ]; do numbers+=(0); done
joined=$(IFS=,; echo "${numbers[*]}" | sed 's/,/, /g')
grep -q "^ FILEVERSION $joined\$" <<<"$info" || fail "FILEVERSION is not $joined"
grep -q "^ PRODUCTVERSION $joined\$" <<<"$info" || fail "PRODUCTVERSION is not $joined"
expect_value FileVersion "\"$version\""
expect_value ProductVersion "\"$version\""
expect_value OriginalFilename "\"$file_name\""

product_name=$(sed -n 's/^#define PRODUCT_DISPLAY_NAME "\(.*\)"$/\1/p' "$name_header")
[ -n "$product_name" ] || fail "no PRODUCT_DISPLAY_NAME in $name_header"
expect_value ProductName "$(windres_string "$product_name")"
description=$(value FileDescription)
[ -n "$description" ] && [ "$description" != '""' ] || fail "no FileDescription"
grep -q 'BLOCK "080404b0"' <<<"$info" || fail "no simplified Chinese Unicode string table"
grep -q 'VALUE "Translation", 0x804, 1200' <<<"$info" || fail "no Translation 0x804, 1200"

if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"
exit 1
