#!/usr/bin/env bash
# The installation benchmark beside a peer installer (not part of the test command).
#
# How to run:  bash tools/bench-install.sh [--rounds N] [--only PAYLOAD...]
# Installs what it needs (as tools/setup.sh does, plus nsis and python3), builds the
# Windows tree, and then, in a Wine prefix of its own (build/bench-install), times
# the installation of four payloads made with a fixed seed: setup.exe driven through
# its wizard, a plain NSIS installer of the same files run silently, and the native
# unzip. Prints the table and writes it to build/bench-install/results.md.
# Needs about 6 GB of disk for the payloads, their installers and one install at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"

missing=()
for p in nsis python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "bench-install: missing ${missing[*]}; run once as root: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

bash "$root/tools/build.sh" windows >/dev/null

export SETUP_WINEPREFIX=$root/build/bench-install/wineprefix
export SETUP_DRIVE_D=$root/build/bench-install/drive-d
export SETUP_DRIVE_E=$root/build/bench-install/drive-e
source "$root/tools/wine-env.sh"
wine_env_start
trap wine_env_stop EXIT
python3 "$root/tools/bench-install.py" "$@"
