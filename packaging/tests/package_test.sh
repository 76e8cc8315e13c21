#!/usr/bin/env bash
# Makes the Debian packages of a built tree, checks them with lintian, unpacks them into a
# scratch root (dpkg-deb -x) and starts every program from there, from another working folder,
# headless: each must run, save a picture that shows something, and write nothing into its
# installed data.
set -euo pipefail
BUILD=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$BUILD" && cpack -G DEB -B "$scratch/debs" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/debs/*.deb)
[ ${#debs[@]} -eq 3 ] || fail "expected 3 packages, got ${#debs[@]}"
if command -v lintian >/dev/null; then
  lintian "${debs[@]}" >"$scratch/lintian.log" 2>&1 || true
  if grep -q '^E:' "$scratch/lintian.log"; then grep '^E:' "$scratch/lintian.log"; fail "lintian errors"; fi
fi
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$scratch/root"; done
root=$scratch/root/usr

bad=$(find "$root/share/vessik" \( -type f ! -perm 0644 \) -o \( -type d ! -perm 0755 \))
[ -z "$bad" ] || fail "data not 0644/0755: $bad"
readelf -d "$root"/lib/libvsk.so.1 | grep -qi 'runpath\|rpath' && fail "libvsk carries a run path"
find "$root/lib" -maxdepth 1 -name 'libkit*' | grep -q . && fail "the kit is in the public library folder"
before=$(cd "$root/share/vessik" && find . -printf '%p %s %T@\n' | sort)

mkdir -p "$scratch/elsewhere" "$scratch/home"
cd "$scratch/elsewhere"
for command in ironveld orvanel algae-defense zorbit tarkelm vsk-demo; do
  [ -x "$root/bin/$command" ] || fail "$command is not installed"
  shot=$scratch/$command.png
  HOME=$scratch/home XDG_DATA_HOME= XDG_CONFIG_HOME= XDG_STATE_HOME= SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 "$root/bin/$command" --frames 90 --seed 1 --screenshot "$shot" >"$scratch/out.txt" 2>&1 ||
    { cat "$scratch/out.txt"; fail "$command did not run from the package"; }
  python3 - "$shot" <<'PY' || fail "$command: its picture shows nothing"
import sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat = 8, b""
while pos < len(data):
    length = int.from_bytes(data[pos:pos + 4], "big")
    if data[pos + 4:pos + 8] == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
sys.exit(0 if len(set(zlib.decompress(idat))) > 16 else 1)
PY
  "$root/bin/$command" --version | grep -q "(Vessik)" || fail "$command --version"
  # Words instead of silence: no display, and a folder without the game's data.
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy HOME="$scratch/home" \
    timeout 60 "$root/bin/$command" --frames 5 >"$scratch/out.txt" 2>&1 || status=$?
  [ $status -eq 1 ] && grep -q "WAYLAND_DISPLAY" "$scratch/out.txt" && [ "$(wc -l <"$scratch/out.txt")" -eq 1 ] ||
    { cat "$scratch/out.txt"; fail "$command without a display: status $status"; }
  status=0
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$root/bin/$command" --frames 5 --data "$scratch/elsewhere" \
    >"$scratch/out.txt" 2>&1 || status=$?
  [ $status -eq 1 ] && grep -q -- "--data DIR" "$scratch/out.txt" ||
    { cat "$scratch/out.txt"; fail "$command without its data: status $status"; }
done
after=$(cd "$root/share/vessik" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "a program wrote into its installed data"
echo "package test: 3 packages, 6 programs started from the unpacked package"
