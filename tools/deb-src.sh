# deb-src.sh: sourced by tools/setup.sh. Derives deb-src entries for `apt-get source`
# from the machine's own deb entries, in both forms apt reads: one-line entries
# (sources.list, as the Debian installer and debootstrap write it) and deb822
# stanzas (debian.sources, as container images ship it). It names no host itself.

# deb_src_one_line FILE: a deb-src line for every active deb line of a one-line list,
# options and all; CD-ROM entries are left out (no source index there).
deb_src_one_line() {
  awk '
    $1 == "deb" && $0 !~ /cdrom:/ { sub(/^[ \t]*deb/, "deb-src"); print }
  ' "$1"
}

# deb_src_deb822 FILE: a stanza with "Types: deb-src" for every enabled stanza of a
# deb822 file whose types hold deb, its other fields kept; CD-ROM stanzas left out.
deb_src_deb822() {
  awk '
    BEGIN { RS = ""; FS = "\n" }
    {
      types = ""; uris = ""; enabled = "yes"; out = ""
      for (i = 1; i <= NF; i++) {
        line = $i
        if (line ~ /^#/) continue
        field = tolower(line); sub(/:.*/, "", field)
        value = line; sub(/^[^:]*:[ \t]*/, "", value)
        if (field == "types") { types = " " value " "; line = "Types: deb-src" }
        else if (field == "uris") uris = value
        else if (field == "enabled") enabled = tolower(value)
        out = out line "\n"
      }
      if (types !~ /[ \t]deb[ \t]/ || enabled == "no" || uris ~ /cdrom:/) next
      if (printed++) printf "\n"
      printf "%s", out
    }
  ' "$1"
}

# write_deb_src_entries LIST SOURCES DIR: writes DIR/setup-deb-src.list from the one-line
# file LIST and DIR/setup-deb-src.sources from the deb822 file SOURCES, for whichever
# exists and yields entries (a machine may have both). Fails when neither yields one.
write_deb_src_entries() {
  local list=$1 sources=$2 dir=$3 entries wrote=1
  if [ -f "$list" ]; then
    entries=$(deb_src_one_line "$list")
    if [ -n "$entries" ]; then
      printf '%s\n' "$entries" > "$dir/setup-deb-src.list"
      wrote=0
    fi
  fi
  if [ -f "$sources" ]; then
    entries=$(deb_src_deb822 "$sources")
    if [ -n "$entries" ]; then
      printf '%s\n' "$entries" > "$dir/setup-deb-src.sources"
      wrote=0
    fi
  fi
  return $wrote
}
