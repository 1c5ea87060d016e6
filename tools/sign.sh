#!/usr/bin/env bash
# sign.sh [options] <program.exe>: signs a Windows program in place with
# osslsigncode: Authenticode with SHA-256, the product name and a URL as the
# description, an RFC 3161 time stamp when a server is named. The build runs it
# after linking each shipped program (cmake/Release.cmake).
#
#   --osslsigncode=<path>   the program to sign with (default: osslsigncode)
#   --cert=<file>           a PKCS#12 file, or with --key a PEM certificate (chain)
#   --key=<file>            the PEM private key of --cert
#   --name=<text>           the product name the signature shows
#   --url=<url>             the URL the signature shows (optional)
#   --timestamp=<url>       an RFC 3161 time-stamp server (optional)
#
# The password of the PKCS#12 file or of the key comes from the environment
# variable SETUP_SIGN_PASSWORD; it reaches osslsigncode through a pipe, never on
# a command line, and is never printed.
set -euo pipefail
osslsigncode=osslsigncode cert= key= name= url= timestamp=
while [ $# -gt 1 ]; do
  case $1 in
    --osslsigncode=*) osslsigncode=${1#*=} ;;
    --cert=*) cert=${1#*=} ;;
    --key=*) key=${1#*=} ;;
    --name=*) name=${1#*=} ;;
    --url=*) url=${1#*=} ;;
    --timestamp=*) timestamp=${1#*=} ;;
    *) echo "sign.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ $# -eq 1 ] && [ -n "$cert" ] || { echo "usage: sign.sh --cert=<file> [--key=<file>] [options] <program.exe>" >&2; exit 2; }
program=$1

args=(sign -h sha256)
if [ -n "$key" ]; then args+=(-certs "$cert" -key "$key"); else args+=(-pkcs12 "$cert"); fi
[ -n "$name" ] && args+=(-n "$name")
[ -n "$url" ] && args+=(-i "$url")
[ -n "$timestamp" ] && args+=(-ts "$timestamp")

signed=$program.signing
rm -f "$signed"
trap 'rm -f "$signed"' EXIT
if [ -n "${SETUP_SIGN_PASSWORD:-}" ]; then
  "$osslsigncode" "${args[@]}" -readpass <(printf '%s' "$SETUP_SIGN_PASSWORD") -in "$program" -out "$signed" >/dev/null
else
  "$osslsigncode" "${args[@]}" -in "$program" -out "$signed" >/dev/null
fi
mv -f "$signed" "$program"
