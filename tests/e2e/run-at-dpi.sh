#!/usr/bin/env bash
# run-at-dpi.sh DPI PREFIX PROGRAM [ARGUMENTS...]: runs a Windows program in a Wine
# prefix of its own whose display resolution is DPI, so that the tests' main
# prefix keeps its 96 DPI. The prefix is made once, like the main one.
set -euo pipefail
dpi=$1 prefix=$2
shift 2
export SETUP_WINEPREFIX=$prefix
source "$(dirname "$0")/../../tools/wine-env.sh"
wine_env_start
# Only this prefix's wineserver (and a display started here) end with the run.
trap 'wineserver -k 2>/dev/null || true; [ -z "$SETUP_XVFB_PID" ] || kill "$SETUP_XVFB_PID" 2>/dev/null || true' EXIT
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
export SETUP_TEST_DPI=$dpi
wine "$@"
