# Sourced by the scripts that run Windows programs: the project's own Wine
# environment. wine_env_init sets the variables and makes the prefix once;
# wine_env_start / wine_env_stop bracket a run with Xvfb (when there is no
# display) and a persistent wineserver; wine_env_start_prefixes adds the
# prefixes of other ANSI code pages and of a 64-bit Windows to a run.

SETUP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The ANSI code page of the Windows programs follows the locale Wine runs in:
# SETUP_CODEPAGE 936 (the default), 1252, 950, 932 or 949. Each code page has a
# prefix and drives of its own, so that runs on different code pages can go side
# by side.
SETUP_CODEPAGE=${SETUP_CODEPAGE:-936}
case $SETUP_CODEPAGE in
  936) SETUP_LOCALE=zh_CN.UTF-8; setup_suffix= ;;
  1252) SETUP_LOCALE=en_US.UTF-8; setup_suffix=-1252 ;;
  950) SETUP_LOCALE=zh_TW.UTF-8; setup_suffix=-950 ;;
  932) SETUP_LOCALE=ja_JP.UTF-8; setup_suffix=-932 ;;
  949) SETUP_LOCALE=ko_KR.UTF-8; setup_suffix=-949 ;;
  *) echo "wine-env.sh: no locale for code page $SETUP_CODEPAGE" >&2; return 1 ;;
esac
export SETUP_CODEPAGE
# The kind of Windows: SETUP_WINEARCH win32 (the default) or win64, a 64-bit prefix
# with its own prefix and drives, made and run by the 64-bit loader, which hands
# the 32-bit programs to the 32-bit one. Debian's wineserver wrapper starts the
# 64-bit server for every prefix once wine64 is installed; the win64 prefix names
# it itself.
SETUP_WINEARCH=${SETUP_WINEARCH:-win32}
case $SETUP_WINEARCH in
  win32) SETUP_WINE=wine; SETUP_WINESERVER=wineserver ;;
  win64)
    SETUP_WINE=/usr/lib/wine/wine64; SETUP_WINESERVER=/usr/lib/wine/wineserver64
    export WINESERVER=$SETUP_WINESERVER
    setup_suffix=$setup_suffix-win64
    ;;
  *) echo "wine-env.sh: no Wine prefix of the kind $SETUP_WINEARCH" >&2; return 1 ;;
esac
export SETUP_WINEARCH WINEARCH=$SETUP_WINEARCH
export WINEPREFIX=${SETUP_WINEPREFIX:-$SETUP_ROOT/build/wineprefix$setup_suffix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Drive D: of the Windows programs; the default folder proposed by the wizard lies there.
SETUP_DRIVE_D=${SETUP_DRIVE_D:-$SETUP_ROOT/build/drive-d$setup_suffix}
# A second drive for the tests of folder texts such as E:\.
SETUP_DRIVE_E=${SETUP_DRIVE_E:-$SETUP_ROOT/build/drive-e$setup_suffix}

# Without the generated locale Wine cannot create files with names outside
# ASCII, so where the system lacks it, it is generated into the build folder.
setup_locale_name=${SETUP_LOCALE%%.*}
if ! locale -a 2>/dev/null | grep -qi "^$setup_locale_name\.utf-\?8\$"; then
  # A localedef that failed leaves its folder without LC_CTYPE: that folder is made anew.
  if [ ! -f "$SETUP_ROOT/build/locale/$SETUP_LOCALE/LC_CTYPE" ]; then
    mkdir -p "$SETUP_ROOT/build/locale"
    localedef -i "$setup_locale_name" -f UTF-8 "$SETUP_ROOT/build/locale/$SETUP_LOCALE" >/dev/null 2>&1 || true
  fi
  export LOCPATH=$SETUP_ROOT/build/locale
fi
export LC_ALL=$SETUP_LOCALE
export LANG=$SETUP_LOCALE

wine_env_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.setup-ready" ] && exit 0
    rm -rf "$WINEPREFIX"
    "$SETUP_WINE" wineboot -i >/dev/null 2>&1
    # No window manager on Xvfb: unmanaged windows, or Wine stalls on every hide.
    "$SETUP_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # The dialogs' font is 宋体; render it with the installed Chinese font.
    "$SETUP_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '宋体' /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
    "$SETUP_WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'SimSun' /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
    # The user's shell folders point into the host's home folder: make them the prefix's own.
    local profile
    for profile in "$WINEPREFIX"/drive_c/users/*/; do
      for link in "$profile"*; do
        [ -L "$link" ] && rm -f "$link" && mkdir -p "$link"
      done
    done
    "$SETUP_WINESERVER" -w
    touch "$WINEPREFIX/.setup-ready"
  ) 9>"$WINEPREFIX.lock"
}

wine_env_drive_d() {
  mkdir -p "$SETUP_DRIVE_D" "$SETUP_DRIVE_E"
  ln -sfn "$SETUP_DRIVE_D" "$WINEPREFIX/dosdevices/d:"
  ln -sfn "$SETUP_DRIVE_E" "$WINEPREFIX/dosdevices/e:"
}

wine_env_init() {
  wine_env_prefix
  wine_env_drive_d
}

SETUP_XVFB_PID=
wine_env_start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    SETUP_XVFB_PID=$!
    for _ in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.05
    done
    if kill -0 "$SETUP_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

wine_env_start() {
  wine_env_init
  wine_env_start_display
  "$SETUP_WINESERVER" -p
  # Wine's background services start with the first program; let them inherit
  # nothing, or a test runner waits for their copy of a test's output pipe.
  "$SETUP_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# The other prefixes of the same run (wine_env_start first), each a code page
# (1252) or a kind of Windows (win64): each made, with a persistent wineserver
# and its services started detached.
wine_env_start_prefixes() {
  local prefix pids=()
  for prefix in "$@"; do
    (
      unset SETUP_WINEPREFIX SETUP_DRIVE_D SETUP_DRIVE_E LOCPATH WINESERVER SETUP_CODEPAGE SETUP_WINEARCH
      case $prefix in
        win*) export SETUP_WINEARCH=$prefix ;;
        *) export SETUP_CODEPAGE=$prefix ;;
      esac
      source "$SETUP_ROOT/tools/wine-env.sh"
      wine_env_init
      "$SETUP_WINESERVER" -p
      "$SETUP_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
    ) &
    pids+=($!)
  done
  [ ${#pids[@]} -eq 0 ] || wait "${pids[@]}"
}

wine_env_stop() {
  wineserver -k 2>/dev/null || true
  local prefix
  for prefix in "$SETUP_ROOT"/build/wineprefix-*; do
    [ -d "$prefix" ] && { WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; }
  done
  if [ -n "$SETUP_XVFB_PID" ]; then
    kill "$SETUP_XVFB_PID" 2>/dev/null || true
    wait "$SETUP_XVFB_PID" 2>/dev/null || true
    SETUP_XVFB_PID=
  fi
}
