#!/usr/bin/env bash
# Draws the icons and the licence-page picture strip of setup.exe with ImageMagick.
#
#   tools/make-art.sh OUTDIR
#
# CONVERT names ImageMagick's convert (default: convert on the PATH).
# Writes into OUTDIR:
#   frame.ico          icon 128, the frame's caption icon (16x16 and 32x32)
#   header-place.ico   icon 130, the placeholder named by the page templates
#   header.ico         icon 149, drawn on the pages' header band
#   licence-strip.bmp  bitmap 132, 120x307, 256 colours, left side of the licence page;
#                      uncompressed, which is smaller than run-length coding for its
#                      dithered gradient
# Every shape is drawn at eight times its final size and then scaled down, so
# the thin struts stay smooth.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scale=8
convert=${CONVERT:-convert}

# Little-endian binary fields for the icon directory, as escapes for printf.
le8() { printf '\\x%02x' $(($1 & 255)); }
le16() { le8 "$1"; le8 $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# Icon images: 32-bit with alpha, one PNG per size, joined into an .ico that holds
# the PNG files themselves (read by Windows since Vista): the same pixels in a
# fraction of the room of uncompressed bitmaps.
make_icon() {
  local name=$1 painter=$2 size
  local sizes=(16 32) offset length
  for size in "${sizes[@]}"; do
    "$painter" "$size" "$work/$name-$size.png"
  done
  {
    printf "$(le16 0)$(le16 1)$(le16 ${#sizes[@]})"
    offset=$((6 + 16 * ${#sizes[@]}))
    for size in "${sizes[@]}"; do
      length=$(wc -c < "$work/$name-$size.png")
      # width, height, no palette, reserved, one plane, 32 bits, length, offset
      printf "$(le8 "$size")$(le8 "$size")$(le8 0)$(le8 0)$(le16 1)$(le16 32)$(le32 "$length")$(le32 "$offset")"
      offset=$((offset + length))
    done
    for size in "${sizes[@]}"; do
      cat "$work/$name-$size.png"
    done
  } > "$out/$name.ico"
}

# A steel-blue tile with a truss of two triangles under a top chord.
paint_frame_icon() {
  local size=$1 dest=$2
  local s=$((size * scale)) m=$((size * scale / 16))
  local stroke=$(( size == 16 ? scale * 3 / 2 : scale * 2 ))
  local node=$(( size == 16 ? scale * 3 / 2 : scale * 2 ))
  local top=$((s * 30 / 100)) bottom=$((s * 72 / 100))
  local left=$((s * 16 / 100)) right=$((s * 84 / 100)) mid=$((s / 2))
  "$convert" -size "${s}x${s}" xc:none \
    \( -size "${s}x${s}" gradient:'#3d6c9e-#15304f' \) \
    \( -size "${s}x${s}" xc:black -fill white \
       -draw "roundrectangle $m,$m $((s - m - 1)),$((s - m - 1)) $((s / 6)),$((s / 6))" \) \
    -delete 0 -alpha off -compose CopyOpacity -composite \
    -fill none -stroke '#e9eef4' -strokewidth "$stroke" -compose Over \
    -draw "line $left,$top $right,$top" \
    -draw "line $left,$top $((s * 33 / 100)),$bottom" \
    -draw "line $((s * 33 / 100)),$bottom $mid,$top" \
    -draw "line $mid,$top $((s * 67 / 100)),$bottom" \
    -draw "line $((s * 67 / 100)),$bottom $right,$top" \
    -draw "line $((s * 33 / 100)),$bottom $((s * 67 / 100)),$bottom" \
    -stroke none -fill '#f5c542' \
    -draw "circle $left,$top $((left + node)),$top" \
    -draw "circle $mid,$top $((mid + node)),$top" \
    -draw "circle $right,$top $((right + node)),$top" \
    -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "PNG32:$dest"
}

# The placeholder: a light frame with a cross, never shown by the program.
paint_placeholder_icon() {
  local size=$1 dest=$2
  local s=$((size * scale)) w=$((size * scale / 16))
  "$convert" -size "${s}x${s}" xc:none -fill '#eeeeee' -stroke '#808080' -strokewidth "$w" \
    -draw "rectangle $w,$w $((s - w - 1)),$((s - w - 1))" \
    -draw "line $w,$w $((s - w - 1)),$((s - w - 1))" \
    -draw "line $((s - w - 1)),$w $w,$((s - w - 1))" \
    -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "PNG32:$dest"
}

# A space-frame node: a steel ball with six struts, for the green header band.
paint_header_icon() {
  local size=$1 dest=$2
  local s=$((size * scale)) c=$((size * scale / 2))
  local r=$((s * 14 / 100)) stroke=$((s * 9 / 100)) edge=$((s * 7 / 100))
  local far=$((s - edge)) strut
  local struts=(
    "$c,$c $c,$edge" "$c,$c $c,$far"
    "$c,$c $edge,$((s * 30 / 100))" "$c,$c $far,$((s * 30 / 100))"
    "$c,$c $edge,$((s * 70 / 100))" "$c,$c $far,$((s * 70 / 100))"
  )
  local outline=() inner=()
  for strut in "${struts[@]}"; do
    outline+=(-draw "line $strut")
    inner+=(-draw "line $strut")
  done
  "$convert" -size "${s}x${s}" xc:none \
    -stroke '#1d2b38' -strokewidth $((stroke + scale * 2)) "${outline[@]}" \
    -stroke '#d7dee6' -strokewidth "$stroke" "${inner[@]}" \
    -stroke '#1d2b38' -strokewidth "$scale" -fill '#9fb3c8' \
    -draw "circle $c,$c $((c + r)),$c" \
    -stroke none -fill '#ffffff' \
    -draw "circle $((c - r / 3)),$((c - r / 3)) $((c - r / 3 + r / 3)),$((c - r / 3))" \
    -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "PNG32:$dest"
}

# The strip: a dusk-blue gradient under the plan of a two-layer space frame,
# a square grid of top chords over a grid offset by half a bay, joined by diagonals.
paint_licence_strip() {
  local dest=$1
  local w=120 h=307
  local W=$((w * scale)) H=$((h * scale)) bay=$((40 * scale)) half=$((20 * scale))
  local x y top=() lower=() diagonals=() nodes=()
  for ((x = half - bay; x <= W + bay; x += bay)); do
    top+=(-draw "line $x,0 $x,$H")
  done
  for ((y = half - bay; y <= H + bay; y += bay)); do
    top+=(-draw "line 0,$y $W,$y")
  done
  for ((x = 0; x <= W; x += bay)); do
    lower+=(-draw "line $x,0 $x,$H")
  done
  for ((y = 0; y <= H + bay; y += bay)); do
    lower+=(-draw "line 0,$y $W,$y")
    for ((x = 0; x <= W; x += bay)); do
      diagonals+=(-draw "line $((x - half)),$((y - half)) $((x + half)),$((y + half))")
      diagonals+=(-draw "line $((x + half)),$((y - half)) $((x - half)),$((y + half))")
    done
  done
  for ((x = half; x < W; x += bay)); do
    for ((y = half; y < H; y += bay)); do
      nodes+=(-draw "circle $x,$y $((x + 3 * scale)),$y")
    done
  done
  "$convert" -size "${W}x${H}" gradient:'#1b3350-#5d86a8' \
    -fill none \
    -stroke 'rgba(255,255,255,0.18)' -strokewidth $((scale * 3 / 2)) "${lower[@]}" \
    -stroke 'rgba(255,255,255,0.30)' -strokewidth "$scale" "${diagonals[@]}" \
    -stroke 'rgba(255,255,255,0.65)' -strokewidth $((scale * 2)) "${top[@]}" \
    -stroke none -fill 'rgba(245,197,66,0.9)' "${nodes[@]}" \
    -resize "${w}x${h}!" -alpha off -colors 256 -type Palette -compress none "BMP3:$dest"
}

make_icon frame paint_frame_icon
make_icon header-place paint_placeholder_icon
make_icon header paint_header_icon
paint_licence_strip "$out/licence-strip.bmp"
