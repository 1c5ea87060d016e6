#!/usr/bin/env bash
# The run command: installs what is missing, builds build/setup.exe and opens
# the wizard under Wine. Without a display it walks through the wizard on Xvfb,
# then through the uninstaller, and leaves a screenshot per page and window
# under build/screens/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" windows

had_display=${DISPLAY:-}
source "$root/tools/wine-env.sh"
wine_env_start
trap wine_env_stop EXIT

if [ -n "$had_display" ]; then
  wine "$root/build/setup.exe"
else
  screens=$root/build/screens
  rm -rf "$screens"
  wine "$root/build/win/tests/driver/walk.exe" "$root/build/setup.exe" "$screens"
  wine "$root/build/win/tests/driver/uninstall_walk.exe" "$screens"
  for bmp in "$screens"/*.bmp; do
    convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
  echo "installed under build/drive-d/Program Files/ (drive D: of the Wine prefix build/wineprefix),"
  echo "then uninstalled again through uninstall.exe"
  echo "screenshots: build/screens/"
fi
