#!/usr/bin/env bash
# Installs the build into a fresh prefix as a user would (cmake --install
# --prefix) and checks what a desktop needs for "Open with": the programs, a
# valid desktop entry naming the installed viewer, the icon and, on a system
# that does not know DXF files, the MIME entry.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

# A system without a DXF type: the MIME entry comes along.
prefix="$work/prefix with space"
mkdir -p "$work/empty_system"
XDG_DATA_DIRS="$work/empty_system" cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/dxfscope bin/dxfscope-cli; do
  [[ -x "$prefix/$file" ]] || fail "$file not installed"
done
entry="$prefix/share/applications/dxfscope.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
grep -qx "Exec=\"$prefix/bin/dxfscope\" %F" "$entry" || fail "Exec does not name the installed viewer: $(grep ^Exec "$entry")"
grep -qx 'MimeType=image/vnd.dxf;image/x-dxf;' "$entry" || fail "MimeType missing"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/dxfscope.svg" || fail "icon missing"
[[ -f "$prefix/share/mime/packages/dxfscope.xml" ]] || fail "MIME entry missing"
grep -q '^image/vnd.dxf' "$prefix/share/mime/types" || fail "MIME database not refreshed"
grep -q 'image/vnd.dxf:\*\.dxf' "$prefix/share/mime/globs2" || fail "*.dxf not mapped"
grep -q 'image/vnd.dxf=dxfscope.desktop' "$prefix/share/applications/mimeinfo.cache" ||
  fail "desktop database not refreshed"

# A system that knows DXF files keeps its own entry.
mkdir -p "$work/dxf_system/mime"
echo image/vnd.dxf >"$work/dxf_system/mime/types"
XDG_DATA_DIRS="$work/dxf_system" cmake --install "$build" --prefix "$work/local" >/dev/null
[[ ! -e "$work/local/share/mime/packages/dxfscope.xml" ]] || fail "MIME entry installed over the system's"
grep -qx "Exec=$work/local/bin/dxfscope %F" "$work/local/share/applications/dxfscope.desktop" ||
  fail "Exec of the second install"
echo "install_test: passed"
