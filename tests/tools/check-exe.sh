#!/usr/bin/env bash
# check-exe.sh <objdump> <program.exe>: the built installer (or uninstaller) is a
# PE32 GUI program for i386 with ASLR, DEP and large-address-aware, whose imports
# are DLLs that Windows always takes from its system folder, and whose manifest asks
# for what a setup program needs.
set -u
export LC_ALL=C
objdump=$1 exe=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

headers=$("$objdump" -p "$exe") || { echo "FAIL: cannot read $exe"; exit 1; }
grep -q 'file format pei-i386' <<<"$headers" || fail "not an i386 PE image"
grep -q '^Magic[[:space:]]*010b' <<<"$headers" || fail "not PE32"
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a GUI program"
characteristics=$(sed -n 's/^DllCharacteristics[[:space:]]*//p' <<<"$headers")
(( 0x$characteristics & 0x40 )) || fail "no ASLR (dynamic base)"
(( 0x$characteristics & 0x100 )) || fail "no DEP (NX compatible)"
grep -q '^[[:space:]]*large address aware' <<<"$headers" || fail "not large-address-aware"

# ntdll, which every process has before its first import; KnownDLLs; and comctl32,
# which the manifest binds side by side.
allowed='^(ntdll|kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|msvcrt|comdlg32|shlwapi|comctl32)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[ -n "$imports" ] || fail "no import table found"
for dll in $imports; do
  grep -qiE "$allowed" <<<"$dll" || fail "imports $dll, which Windows may load from beside the program"
done

manifest=$(grep -a -o '<assembly.*</assembly>' "$exe" | tr -d '\r' | tr '\n' ' ')
[ -n "$manifest" ] || manifest=$(tr -d '\0' < "$exe" | tr '\n\r' '  ' | grep -a -o '<assembly.*</assembly>')
[ -n "$manifest" ] || fail "no application manifest"
expect_in_manifest() {
  grep -qE "$1" <<<"$manifest" || fail "manifest lacks $2"
}
expect_in_manifest 'requestedExecutionLevel[^>]*level="requireAdministrator"' "administrator rights"
expect_in_manifest 'Microsoft\.Windows\.Common-Controls[^>]*version="6\.0\.0\.0"|version="6\.0\.0\.0"[^>]*Microsoft\.Windows\.Common-Controls' "common controls 6"
expect_in_manifest '<(dpiAware|[a-z]*:dpiAware)[^>]*>[[:space:]]*true' "system DPI awareness"
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
          1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  expect_in_manifest "supportedOS[^>]*\\{$os\\}" "supportedOS $os"
done

if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"
exit 1
