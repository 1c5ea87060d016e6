#!/usr/bin/env bash
# deb-src-test.sh <tools/deb-src.sh>: the set-up step's deb-src entries, derived from a
# one-line sources.list as the Debian installer writes it, a deb822 debian.sources as
# container images ship it, and a machine with both; then read back by apt itself,
# which must see a source index for every suite.
set -u
export LC_ALL=C
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat > "$work/sources.list" <<'EOF'
#deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 NETINST]/ bookworm main non-free-firmware

deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 NETINST]/ bookworm main
deb http://mirror.example/debian/ bookworm main non-free-firmware
# deb-src http://mirror.example/debian/ bookworm main non-free-firmware

  deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.example/debian-security bookworm-security main
deb	http://mirror.example/debian/ bookworm-updates main
EOF
expected_list='deb-src http://mirror.example/debian/ bookworm main non-free-firmware
deb-src [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.example/debian-security bookworm-security main
deb-src	http://mirror.example/debian/ bookworm-updates main'

cat > "$work/debian.sources" <<'EOF'
Types: deb
# http://snapshot.example/archive/debian/20240101T000000Z
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://cdrom.example/off
Suites: bookworm-backports
Components: main
Enabled: no

types: deb deb-src
uris: http://security.example/debian-security
suites: bookworm-security
components: main
signed-by: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://mirror.example/debian
Suites: trixie
Components: main
EOF
expected_sources='Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
uris: http://security.example/debian-security
suites: bookworm-security
components: main
signed-by: /usr/share/keyrings/debian-archive-keyring.gpg'

# Each of the functions on its own form.
[ "$(deb_src_one_line "$work/sources.list")" = "$expected_list" ] || fail "one-line entries: $(deb_src_one_line "$work/sources.list")"
[ "$(deb_src_deb822 "$work/debian.sources")" = "$expected_sources" ] || fail "deb822 stanzas: $(deb_src_deb822 "$work/debian.sources")"

# Which files a machine gets: only the installer's list, only the deb822 file, both, neither.
check_machine() {  # name, list file, sources file, expected status, files expected to be written...
  local name=$1 list=$2 sources=$3 status=$4 dir="$work/$1"
  shift 4
  mkdir -p "$dir"
  write_deb_src_entries "$list" "$sources" "$dir"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status"
  local written expected
  written=$(cd "$dir" && ls | tr '\n' ' ')
  expected=${*:+$(printf '%s ' "$@")}
  [ "$written" = "$expected" ] || fail "$name: wrote '$written', expected '$expected'"
  [ ! -f "$dir/setup-deb-src.list" ] || [ "$(cat "$dir/setup-deb-src.list")" = "$expected_list" ] \
    || fail "$name: setup-deb-src.list differs"
  [ ! -f "$dir/setup-deb-src.sources" ] || [ "$(cat "$dir/setup-deb-src.sources")" = "$expected_sources" ] \
    || fail "$name: setup-deb-src.sources differs"
}
printf '# deb http://mirror.example/debian bookworm main\n' > "$work/commented.list"
check_machine installer "$work/sources.list" "$work/missing.sources" 0 setup-deb-src.list
check_machine container "$work/missing.list" "$work/debian.sources" 0 setup-deb-src.sources
check_machine both "$work/sources.list" "$work/debian.sources" 0 setup-deb-src.list setup-deb-src.sources
check_machine neither "$work/commented.list" "$work/missing.sources" 1

# apt reads what was written as source entries, for every suite (it fetches nothing here).
if command -v apt-get >/dev/null; then
  mkdir -p "$work/lists/partial"
  uris=$(apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/both" \
           -o Dir::State::Lists="$work/lists" -o Debug::NoLocking=1 --print-uris update 2>&1) \
    || fail "apt cannot read the entries: $uris"
  for suite in bookworm bookworm-updates bookworm-security; do
    grep -q "/dists/$suite/main/source/Sources" <<<"$uris" || fail "apt sees no source index of $suite"
  done
  ! grep -q 'cdrom\|/off/\|trixie' <<<"$uris" || fail "apt sees an entry that was left out: $uris"
fi

if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"
exit 1
