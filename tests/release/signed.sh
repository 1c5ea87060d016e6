#!/usr/bin/env bash
# signed.sh <checkout> <work folder> <e2e_tests.exe> <unsigned setup.exe> <unsigned uninstall.exe>
#
# A signed release build with a throwaway self-signed code-signing certificate
# (its password made here, at run time): osslsigncode accepts setup.exe and the
# uninstall.exe it carries with that certificate as the trusted root, the
# signature covers the payload, the password shows up in no build file or log,
# a PEM certificate and key sign as well as a PKCS#12 file,
# the signed build is the unsigned one once the signatures are stripped, the
# unsigned build carries no signature, and the signed setup.exe installs under
# Wine end to end.
set -euo pipefail
export LC_ALL=C
[ $# -eq 5 ] || { echo "usage: $0 <checkout> <work folder> <e2e_tests.exe> <unsigned setup.exe> <unsigned uninstall.exe>" >&2; exit 2; }
root=$1 work=$2 e2e=$3 unsigned_setup=$4 unsigned_uninstall=$5
osslsigncode=$(command -v osslsigncode) objdump=i686-w64-mingw32-objdump
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
keys=$work/keys build=$work/build out=$work/out
mkdir -m 700 "$keys"
trap 'rm -rf "$keys"' EXIT

SETUP_SIGN_PASSWORD=$(openssl rand -hex 24)
export SETUP_SIGN_PASSWORD
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Vardello test signing" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -addext "basicConstraints=critical,CA:FALSE" \
  -keyout "$keys/key.pem" -out "$keys/cert.pem" -passout env:SETUP_SIGN_PASSWORD 2>"$work/openssl.log" &&
  openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -out "$keys/signing.p12" \
    -passin env:SETUP_SIGN_PASSWORD -passout env:SETUP_SIGN_PASSWORD 2>>"$work/openssl.log" ||
  { cat "$work/openssl.log"; echo "FAIL: openssl could not make the test certificate"; exit 1; }

url=https://example.org/vardello
echo "== signed build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=MinSizeRel -DSETUP_OUTPUT_DIR="$out" \
      -DSETUP_SIGN_CERT="$keys/signing.p12" -DSETUP_SIGN_URL="$url" >"$work/build.log" 2>&1 &&
  cmake --build "$build" --target setup -j "$(nproc)" >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; echo "FAIL: the signed build failed"; exit 1; }
signed_setup=$out/setup.exe
signed_uninstall=$build/payload/zip-stage/uninstall.exe
if grep -rqF -- "$SETUP_SIGN_PASSWORD" "$build" "$work/build.log"; then
  fail "the signing password is stored in the build folder or its log"
fi

echo "== both programs verify with the certificate as the trusted root"
for program in "$signed_setup" "$signed_uninstall"; do
  report=$("$osslsigncode" verify -CAfile "$keys/cert.pem" -in "$program" 2>&1) ||
    { fail "$(basename "$program") does not verify:"; echo "$report"; continue; }
  grep -q 'Message digest algorithm  : SHA256' <<<"$report" || fail "$(basename "$program") is not signed with SHA-256"
  grep -q 'Text description: Vardello$' <<<"$report" || fail "$(basename "$program") does not name the product"
  grep -qF "URL description: $url" <<<"$report" || fail "$(basename "$program") does not name $url"
  echo "verified: $(basename "$program")"
done

echo "== a PEM certificate and key sign too, the key with or without a password"
openssl pkey -in "$keys/key.pem" -passin env:SETUP_SIGN_PASSWORD -out "$keys/plain-key.pem"
for case in "encrypted key:$keys/key.pem:$SETUP_SIGN_PASSWORD" "plain key:$keys/plain-key.pem:"; do
  IFS=: read -r label key password <<<"$case"
  cp "$unsigned_uninstall" "$work/pem-signed.exe"
  SETUP_SIGN_PASSWORD=$password bash "$root/tools/sign.sh" --osslsigncode="$osslsigncode" \
    --cert="$keys/cert.pem" --key="$key" --name=Vardello "$work/pem-signed.exe" ||
    { fail "signing with a PEM certificate and $label failed"; continue; }
  "$osslsigncode" verify -CAfile "$keys/cert.pem" -in "$work/pem-signed.exe" >/dev/null 2>&1 ||
    fail "the program signed with a PEM certificate and $label does not verify"
done

echo "== without the setting nothing is signed"
for program in "$unsigned_setup" "$unsigned_uninstall"; do
  headers=$("$objdump" -p "$program")
  grep -Eq '^Entry 4 0+ 0+ Security Directory' <<<"$headers" ||
    fail "$program of the unsigned build carries a signature"
done

echo "== a changed byte of the payload breaks the signature"
bash "$root/tools/extract-payload.sh" "$signed_setup" "$work/signed-payload.zip" >"$work/payload.txt"
offset=$(sed -n 's/^payload: [0-9]* bytes at offset //p' "$work/payload.txt")
cp "$signed_setup" "$work/tampered.exe"
# A byte of the first entry's data, past its 30-byte header and name.
name_length=$(od -An -t u2 -j $((offset + 26)) -N 2 "$signed_setup" | tr -d ' ')
at=$((offset + 30 + name_length + 4))
byte=$(od -An -t u1 -j "$at" -N 1 "$signed_setup" | tr -d ' ')
printf "\\x$(printf %02x $(((byte + 1) % 256)))" | dd of="$work/tampered.exe" bs=1 seek="$at" conv=notrunc status=none
if report=$("$osslsigncode" verify -CAfile "$keys/cert.pem" -in "$work/tampered.exe" 2>&1); then
  fail "setup.exe with a changed payload byte still verifies"
else
  grep -q 'MISMATCH' <<<"$report" || { fail "the changed payload was refused, but not for its digest:"; echo "$report"; }
fi

echo "== the signed setup.exe installs end to end"
"$root/tools/wine-run" "$e2e" --gtest_filter='InstallTest.*' --setup="$signed_setup" \
  --payload="$build/payload/zip-stage" --screens="$work/screens" --work="$work/e2e-work" ||
  fail "the signed setup.exe did not install"

echo "== the signed build is the unsigned one once the signatures are stripped"
"$osslsigncode" remove-signature -in "$signed_setup" -out "$work/stripped-setup.exe" >/dev/null
mkdir -p "$work/payload"
unzip -q -d "$work/payload" "$work/signed-payload.zip"
"$osslsigncode" remove-signature -in "$work/payload/uninstall.exe" -out "$work/stripped-uninstall.exe" >/dev/null
cmp -s "$work/stripped-uninstall.exe" "$unsigned_uninstall" ||
  fail "uninstall.exe without its signature differs from the unsigned build's"
# setup.exe again, unsigned, around the payload it shipped with.
cmake -S "$root" -B "$build" -DSETUP_SIGN_CERT= -DSETUP_PAYLOAD_ZIP="$work/signed-payload.zip" \
      -DSETUP_OUTPUT_DIR="$work/rebuilt" >>"$work/build.log" 2>&1 &&
  cmake --build "$build" --target setup >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; echo "FAIL: the rebuild around the shipped payload failed"; exit 1; }
cmp -s "$work/stripped-setup.exe" "$work/rebuilt/setup.exe" ||
  fail "setup.exe without its signature differs from an unsigned build around the same payload"

if [ $failures -eq 0 ]; then echo "signed build: all checks passed"; exit 0; fi
echo "signed build: $failures checks failed"
exit 1
