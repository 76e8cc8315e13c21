# Sourced by the scripted program runs: the program and the generated data from the command
# line, a scratch folder removed at the end, the data linked in with the players' folder empty.
PROGRAM=$1
DATA=$2
SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scripts
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# One rendering thread: the software rasteriser would otherwise take every core from the
# tests running beside these.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
# The original texts unless a run names a language.
unset LANGUAGE LC_ALL LC_MESSAGES LANG
fail() { echo "FAIL: $*"; exit 1; }

mkdata() {
  rm -rf "$WORK/data"
  mkdir -p "$WORK/data/Data"
  for d in Engine GUI Sound Textures Voice Levels; do ln -s "$DATA/Data/$d" "$WORK/data/Data/$d"; done
  ln -s "$DATA/locale" "$WORK/data/locale"
}

run() { # script frames state [screenshot]
  (cd "$WORK/data" && "$PROGRAM" --frames "$2" --frame-ms 50 --seed 7 --script "$1" --state "$3" \
    ${4:+--screenshot "$4"} >/dev/null)
}
