#!/usr/bin/env bash
# Makes the Debian packages of a built tree, checks them with lintian, unpacks them into a
# scratch root (dpkg-deb -x) and starts every program from there, from another working folder,
# headless: each must run, save a picture that shows something, and write nothing into its
# installed data. The library lies in the multiarch folder, and a host builds from the -dev
# package with pkg-config and with CMake.
#   package_test.sh BUILD_DIR SOURCE_DIR MULTIARCH_TRIPLET
set -euo pipefail
BUILD=$1
SOURCE=$2
TRIPLET=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$BUILD" && cpack -G DEB -B "$scratch/debs" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/debs/*.deb)
[ ${#debs[@]} -eq 3 ] || fail "expected 3 packages, got ${#debs[@]}"
if command -v lintian >/dev/null; then
  lintian "${debs[@]}" >"$scratch/lintian.log" 2>&1 || true
  if grep -q '^E:' "$scratch/lintian.log"; then grep '^E:' "$scratch/lintian.log"; fail "lintian errors"; fi
  # Warnings too, but the changelog's: a package not uploaded to Debian closes no Debian bug.
  warnings=$(grep '^W:' "$scratch/lintian.log" | grep -v ' initial-upload-closes-no-bugs ' || true)
  [ -z "$warnings" ] || { echo "$warnings"; fail "lintian warnings"; }
fi
# The library cache is refreshed by dpkg's trigger, not by maintainer scripts.
dpkg-deb -e "$scratch"/debs/libvsk1_*.deb "$scratch/control"
[ ! -e "$scratch/control/postinst" ] && [ ! -e "$scratch/control/postrm" ] || fail "libvsk1 has maintainer scripts"
grep -qx 'activate-noawait ldconfig' "$scratch/control/triggers" || fail "libvsk1 does not activate the ldconfig trigger"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$scratch/root"; done
root=$scratch/root/usr

bad=$(find "$root/share/vessik" \( -type f ! -perm 0644 \) -o \( -type d ! -perm 0755 \))
[ -z "$bad" ] || fail "data not 0644/0755: $bad"
libdir=$root/lib/$TRIPLET
for file in libvsk.so.1 libvsk.so pkgconfig/vsk.pc cmake/vsk/vskConfig.cmake cmake/vsk/vskConfigVersion.cmake; do
  [ -e "$libdir/$file" ] || fail "$file is not in the multiarch folder lib/$TRIPLET"
done
find "$root/lib" -maxdepth 1 -type f,l | grep . && fail "files in lib/ itself, not in lib/$TRIPLET"
readelf -d "$libdir"/libvsk.so.1 | grep -qi 'runpath\|rpath' && fail "libvsk carries a run path"
find "$libdir" -maxdepth 1 -name 'libkit*' | grep -q . && fail "the kit is in the public library folder"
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

# A host of the library, from the unpacked -dev package (its files find the prefix from where
# they lie): with pkg-config, and with find_package.
cd "$scratch"
flags=$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs vsk) || fail "pkg-config does not find vsk.pc"
cc -std=c11 -o minimal-pc "$SOURCE/examples/minimal/main.c" $flags >"$scratch/out.txt" 2>&1 ||
  { cat "$scratch/out.txt"; fail "a host does not build with pkg-config"; }
cmake -S "$SOURCE/examples/minimal" -B minimal-cmake -G Ninja -DCMAKE_PREFIX_PATH="$root" >"$scratch/out.txt" 2>&1 &&
  cmake --build minimal-cmake >>"$scratch/out.txt" 2>&1 || { cat "$scratch/out.txt"; fail "a host does not build with CMake"; }
for host in ./minimal-pc minimal-cmake/vsk-minimal; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_LIBRARY_PATH=$libdir timeout 60 "$host" 3 >"$scratch/out.txt" 2>&1 &&
    grep -q "minimal: clicks 0, box clear" "$scratch/out.txt" || { cat "$scratch/out.txt"; fail "$host did not run"; }
done
echo "package test: 3 packages, 6 programs started from the unpacked package, 2 hosts built on it"
