#!/usr/bin/env bash
# Installs the .deb on a clean Debian 12 and starts the game there the way a desktop menu does.
# Not part of CI: it needs root (debootstrap, chroot, mounts) and a Debian mirror on the network.
#   sudo scripts/deb-check.sh [PACKAGE.deb]     (default: the one scripts/package.sh made)
# Steps: a minimal bookworm root (debootstrapped once into $ROOT.base, copied afresh for every
# check), `apt-get install ./snake-arena_*.deb` there, which must pull every library the game
# needs; then as an ordinary user of that system: the menu entry's Exec line, run on an X
# server of the host (Xvfb, its socket bound into the root) until a screenshot of the menu is
# taken, and `snake-arena --headless --frames 60 --stats`. The screenshot is written to
# $OUT/menu.png, the logs beside it (OUT defaults to /tmp/deb-check).
#   ROOT (default /tmp/deb12), MIRROR (default: this machine's apt mirror), OUT
set -euo pipefail
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
deb="${1:-$(ls "$root_dir"/build-release/snake-arena_*.deb 2>/dev/null | tail -n 1)}"
ROOT="${ROOT:-/tmp/deb12}"
OUT="${OUT:-/tmp/deb-check}"
say() { echo "deb-check: $*" >&2; }
die() { say "$*"; exit 1; }

[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot and mounts)"
[ -n "$deb" ] && [ -f "$deb" ] || die "no package; make one with scripts/package.sh or name it"
"$root_dir/scripts/deps.sh" debootstrap xvfb python3
mkdir -p "$OUT"
rm -f "$OUT/menu.png"

if [ -z "${MIRROR:-}" ]; then
  # The first Debian archive this machine's apt uses, else the public one.
  MIRROR="$(grep -rhoE '(URIs:|^deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
            grep -oE 'https?://[^ ]+' | head -n 1 || true)"
  MIRROR="${MIRROR:-http://deb.debian.org/debian}"
fi

mounted_under() { findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)"; }
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for m in tmp/.X11-unix dev/pts dev proc; do
    mountpoint -q "$ROOT/$m" && umount "$ROOT/$m" || true
  done
}
trap cleanup EXIT

# A clean system for every check; the mirror is read once, for the base.
if [ ! -x "$ROOT.base/usr/bin/apt-get" ]; then
  say "debootstrap bookworm from $MIRROR into $ROOT.base (a few minutes)"
  rm -rf "$ROOT.base"
  debootstrap --variant=minbase bookworm "$ROOT.base" "$MIRROR" >"$OUT/debootstrap.log" 2>&1 ||
    die "debootstrap failed, see $OUT.debootstrap.log"
fi
if mounted_under "$ROOT" || mounted_under "$ROOT.base"; then die "something is mounted under $ROOT; unmount it first"; fi
rm -rf "$ROOT"
cp -a "$ROOT.base" "$ROOT"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
mount -t proc proc "$ROOT/proc"
mount --bind /dev "$ROOT/dev"
mount --bind /dev/pts "$ROOT/dev/pts"
in_root() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

say "installing $(basename "$deb") on a clean Debian 12"
cp "$deb" "$ROOT/tmp/"
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q "/tmp/$(basename "$deb")" >"$OUT/apt.log" 2>&1 || { tail -20 "$OUT/apt.log" >&2; die "apt-get install failed"; }
in_root dpkg-query -W snake-arena >&2

entry="$(ls "$ROOT"/usr/share/applications/*.desktop | grep -i snake | head -n 1)"
[ -f "$entry" ] || die "no menu entry installed"
name="$(sed -n 's/^Name=//p' "$entry" | head -n 1)"
icon="$(sed -n 's/^Icon=//p' "$entry" | head -n 1)"
[ -f "$ROOT/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || die "no 48 px icon named $icon"
# A menu runs the Exec line itself: no shell, no terminal, field codes (%f, %U, ...) dropped.
exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n 1)"
read -r -a command <<<"$(sed -E 's/(^| )%[a-zA-Z]//g' <<<"$exec_line")"
say "menu entry \"$name\" (icon $icon): ${command[*]}"

in_root useradd -m player

# An X server on the host; the game in the root reaches it through the bound socket.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
fbdir="$(mktemp -d)"
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp -fbdir "$fbdir" >"$OUT/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -S "/tmp/.X11-unix/X$display" ] || die "Xvfb did not start"
mkdir -p "$ROOT/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"

# A user's session: own home, the usual PATH, the display, nothing else from this shell.
player=(chroot --userspec=player:player "$ROOT" /usr/bin/env -i HOME=/home/player USER=player
        PATH=/usr/local/bin:/usr/bin:/bin DISPLAY=":$display")

say "starting the game from its menu entry"
"${player[@]}" "${command[@]}" >"$OUT/window.out" 2>&1 &
game_pid=$!
# The menu is up once the game has drawn a few seconds; then read the screen and close it.
sleep 8
kill -0 "$game_pid" 2>/dev/null || { cat "$OUT/window.out" >&2; die "the game stopped on its own"; }
python3 - "$fbdir/Xvfb_screen0" "$OUT/menu.png" <<'PY'
# Xvfb keeps its screen as an XWD file; this writes it as an RGB PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, width, height, bpp, bytes_per_line, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
assert bpp == 32, "expected a 32-bit screen"
pixels = data[header_size + ncolors * 12:]
rows = []
for y in range(height):
    line = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
    rgb = bytearray(width * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
    rows.append(b"\0" + bytes(rgb))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
# Closing the window asks the game to quit, as SIGTERM does.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
say "window run ended with status $status; its terminal output:"
sed 's/^/  | /' "$OUT/window.out" >&2
[ "$status" -eq 0 ] || die "the game did not quit cleanly"

say "headless run"
"${player[@]}" snake-arena --headless --frames 60 --stats | tee "$OUT/headless.out" >&2
grep -q "state-hash" "$OUT/headless.out" || die "the headless run printed no statistics"
say "ok: installed and started on a clean Debian 12; the menu is in $OUT/menu.png"
