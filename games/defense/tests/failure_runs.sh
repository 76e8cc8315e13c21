#!/usr/bin/env bash
# Runs of the defense program under the harness that cannot do what they were asked, in a data
# folder of their own (the generated data linked in):
#   startup   - a program that cannot start (a script that cannot be read, no video driver)
#               ends with a status that says so;
#   fullsave  - the tutorial won with a profile that cannot be saved: the won window says so,
#               the profile's file is as it was and nothing is left beside it.
set -euo pipefail
source "$(dirname "$0")/run_support.sh"

case "${3:-all}" in
startup|all)
  mkdata
  status=0
  (cd "$WORK/data" && "$PROGRAM" --frames 5 --script "$WORK/no-such-script.txt" 2>/dev/null) || status=$?
  [ "$status" -ne 0 ] || fail "a script that cannot be read ended with status 0"
  status=0
  (cd "$WORK/data" && SDL_VIDEODRIVER=no-such-driver "$PROGRAM" --frames 5 2>/dev/null) || status=$?
  [ "$status" -ne 0 ] || fail "a start without a video driver ended with status 0"
  status=0
  (cd "$WORK/data" && "$PROGRAM" --frames 5) || status=$?
  [ "$status" -eq 0 ] || fail "a run that did its job ended with status $status"
  echo "start-up: failures end with a status, a good run with 0"
  ;;&
fullsave|all)
  mkdata
  folder=$WORK/data/Data/Players/Тест
  mkdir -p "$folder"
  # The profile's file is a device that is always full: it reads as a new profile (level 1)
  # and cannot be written.
  ln -s /dev/full "$folder/Player.ini"
  # The tutorial, loaded from the profile list instead of made on the name screen.
  { echo "5 click left 512 368"; echo "10 click left 512 358"; sed -n '/^# 0:/,$p' "$SCRIPTS/tutorial.txt"; } >"$WORK/fullsave.txt"
  run "$WORK/fullsave.txt" 830 "$WORK/fullsave.state" 2>"$WORK/fullsave.err"
  grep -q " screen 5$" "$WORK/fullsave.state" || fail "the tutorial was not won"
  grep -q " message Не могу сохранить профиль!$" "$WORK/fullsave.state" || fail "the failed save was not shown"
  grep -q "cannot be saved" "$WORK/fullsave.err" || fail "the failed save was not said on stderr"
  [ "$(readlink "$folder/Player.ini")" = /dev/full ] || fail "the profile's file was replaced"
  [ "$(ls -A "$folder")" = Player.ini ] || fail "something was left beside the profile: $(ls -A "$folder")"
  echo "full disk: the failed save shown, the profile as it was"
  ;;
esac
