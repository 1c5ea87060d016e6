#!/usr/bin/env bash
# reproducible.sh: the same sources give the same setup.exe, payload ZIP and
# payload programs, wherever and whenever they are built. Builds setup.exe with
# its payload from two copies of the checkout, at different paths, one after the
# other, with different umasks and, when run by root, by different users; one
# takes SOURCE_DATE_EPOCH from the environment, the other the commit time from
# its git history. On a difference it names the PE sections, resources or ZIP
# entries that differ.
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/setup-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
objdump=i686-w64-mingw32-objdump objcopy=i686-w64-mingw32-objcopy windres=i686-w64-mingw32-windres

minizip=$(compgen -G "$root/build/zlib-source/zlib-*/contrib/minizip" | head -n 1) ||
  { echo "reproducible: no zlib source; run tools/setup.sh" >&2; exit 1; }
commit_time=$(git -C "$root" log -1 --format=%ct)

# A copy of the working tree (tracked and new files) with the minizip sources
# where the build looks for them.
copy_tree() {  # destination
  mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 -I{} sh -c 'test ! -e "{}" || cp --parents "{}" "$0"' "$1")
  mkdir -p "$1/build/zlib-source/$(basename "$(dirname "$(dirname "$minizip")")")/contrib"
  cp -r "$minizip" "$1/build/zlib-source/$(basename "$(dirname "$(dirname "$minizip")")")/contrib/"
}

build() {  # source folder, log, [the command that runs the build as another user...]
  local source=$1 log=$2; shift 2
  "$@" cmake -S "$source" -B "$source/build/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel >"$log" 2>&1 &&
  "$@" cmake --build "$source/build/win" --target setup -j "$(nproc)" >>"$log" 2>&1 ||
    { cat "$log"; echo "reproducible: the build in $source failed" >&2; exit 1; }
}

a=$work/first/checkout
b=$work/second-folder/src
copy_tree "$a"
(umask 022; SOURCE_DATE_EPOCH=$commit_time build "$a" "$work/first.log")
# The second checkout has the history, so its build takes the commit's time.
git clone -q --no-checkout --shared "$root" "$b"
git -C "$b" reset -q --soft "$(git -C "$root" rev-parse HEAD)"
copy_tree "$b"
# Run by root, the second build is another user's: it owns that checkout, with a
# history of its own.
other_user=()
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
chmod 755 "$work"
# (Not where a folder above only lets root in.)
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && "${nobody[@]}" test -x "$work"; then
  git -C "$b" repack -q -a -d
  rm -f "$b/.git/objects/info/alternates"
  chown -R 65534:65534 "$work/second-folder"
  other_user=("${nobody[@]}" env HOME="$work/second-folder")
fi
(umask 077; unset SOURCE_DATE_EPOCH; build "$b" "$work/second.log" "${other_user[@]}")

# Prints what differs between two PE files: header fields, sections, resources.
explain_pe() {
  local x=$1 y=$2 section
  diff <("$objdump" -p "$x" | sed 1,2d) <("$objdump" -p "$y" | sed 1,2d) | head -n 20 | sed 's/^/  header: /'
  for section in $("$objdump" -h "$x" | awk '$1 ~ /^[0-9]+$/ {print $2}'); do
    cmp -s <("$objcopy" -O binary --only-section="$section" "$x" /dev/stdout 2>/dev/null) \
            <("$objcopy" -O binary --only-section="$section" "$y" /dev/stdout 2>/dev/null) ||
      echo "  section $section differs"
  done
  diff <(resources_of "$x") <(resources_of "$y") | sed -n 's/^[<>] \(.*\) [0-9]*$/  resource \1 differs/p' | sort -u
}
resources_of() {
  "$windres" -i "$1" -O rc 2>/dev/null | awk '
    /^\/\* Type: / { type = $3 }
    /^   Name: /   { if (key) print key, sum; name = $2; sub(/\.$/, "", name); key = type " " name; sum = 0; next }
    key { for (i = 1; i <= length($0); i++) sum = (sum * 31 + index(chars, substr($0, i, 1))) % 1000000007 }
    END { if (key) print key, sum }' chars="$(printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~')"
}

explain_zip() {
  diff <(unzip -Z -v "$1" | grep -v '^Archive:\|^There is no zipfile comment' ) \
       <(unzip -Z -v "$2" | grep -v '^Archive:\|^There is no zipfile comment') | head -n 30 | sed 's/^/  /'
}

failures=0
compare() {  # label, path below build/win, kind
  local x=$a/build/win/$2 y=$b/build/win/$2
  if [ ! -f "$x" ] || [ ! -f "$y" ]; then
    echo "FAIL: $1: $2 was not built"; failures=$((failures + 1)); return
  fi
  local hx hy
  hx=$(sha256sum <"$x" | cut -d' ' -f1) hy=$(sha256sum <"$y" | cut -d' ' -f1)
  if [ "$hx" = "$hy" ]; then
    echo "same: $1 $hx"
  else
    echo "FAIL: $1 differs between the two builds ($hx, $hy)"
    failures=$((failures + 1))
    case $3 in
      pe) explain_pe "$x" "$y" || true ;;
      zip) explain_zip "$x" "$y" || true ;;
    esac
  fi
}

compare setup.exe app/setup.exe pe
compare payload.zip payload/payload.zip zip
for staged in "$a"/build/win/payload/zip-stage/*; do
  name=$(basename "$staged")
  case $name in *.exe|*.dll) kind=pe ;; *) kind=file ;; esac
  compare "$name" "payload/zip-stage/$name" "$kind"
done

[ $failures -eq 0 ] && echo "reproducible: both builds are byte-identical"
exit $((failures != 0))
