#!/usr/bin/env bash
# Scripted runs of the defense program under the harness, in a data folder of their own (the
# generated data linked in, the players' folder empty):
#   tutorial  - the tutorial played through to the won screen leaves level 2 in the profile;
#   level2    - a seeded game on level 2, defended by one Defender to the won screen, repeats
#               exactly;
#   english   - the tutorial in English (LANGUAGE=en): the name box starts in the English
#               layout, so "Test" typed is "Test"; the screens differ from the Russian run's
#               where their texts are.
set -euo pipefail
source "$(dirname "$0")/run_support.sh"

case "${3:-all}" in
tutorial|all)
  mkdata
  run "$SCRIPTS/tutorial.txt" 830 "$WORK/tutorial.state"
  grep -q " tutorial 9$" "$WORK/tutorial.state" || fail "the tutorial did not reach its last step"
  grep -q " screen 5$" "$WORK/tutorial.state" || fail "the tutorial did not end on the won screen"
  ini=$WORK/data/Data/Players/Тест/Player.ini
  grep -q "^level=2" "$ini" || fail "the profile does not hold level 2: $(cat "$ini")"
  grep -q "^progress=20" "$ini" || fail "the profile does not hold progress 20"
  echo "tutorial: won, level 2 saved"
  ;;&
level2|all)
  for n in 1 2; do
    mkdata
    mkdir -p "$WORK/data/Data/Players/Игрок"
    printf '[Player]\r\ndifficult=0\r\nlevel=2\r\nkills=0\r\nprogress=20\r\n' >"$WORK/data/Data/Players/Игрок/Player.ini"
    run "$SCRIPTS/level2.txt" 1300 "$WORK/level2.$n.state"
  done
  grep -q " level 2 difficulty 0$" "$WORK/level2.1.state" || fail "level 2 was not started"
  grep -q " time 0 " "$WORK/level2.1.state" || fail "the countdown did not end"
  grep -q " screen 5$" "$WORK/level2.1.state" || fail "level 2 was not won"
  grep -q " kills 4 total 4$" "$WORK/level2.1.state" || fail "the four enemies were not all destroyed"
  grep -q "^level=3" "$WORK/data/Data/Players/Игрок/Player.ini" || fail "the profile does not hold level 3"
  cmp -s "$WORK/level2.1.state" "$WORK/level2.2.state" || { diff "$WORK/level2.1.state" "$WORK/level2.2.state" | head; fail "the seeded runs differ"; }
  echo "level 2: $(wc -l <"$WORK/level2.1.state") state lines, both runs the same"
  ;;
english|all)
  # The tutorial's script with the name typed in Latin letters.
  sed 's/^20 text Тест$/20 text Test/' "$SCRIPTS/tutorial.txt" >"$WORK/tutorial_en.txt"
  grep -q "^20 text Test$" "$WORK/tutorial_en.txt" || fail "the tutorial script no longer types its name on frame 20"
  for lang in en ru; do
    mkdata
    LANGUAGE=$lang run "$WORK/tutorial_en.txt" 30 "$WORK/name.$lang.state" "$WORK/name.$lang.png"
  done
  cmp -s "$WORK/name.en.png" "$WORK/name.ru.png" && fail "the name screen is the same in English and Russian"
  mkdata
  LANGUAGE=en run "$WORK/tutorial_en.txt" 830 "$WORK/english.state"
  grep -q " screen 5$" "$WORK/english.state" || fail "the English tutorial did not end on the won screen"
  [ -f "$WORK/data/Data/Players/Test/Player.ini" ] || fail "the name typed on an English keyboard is not Test: $(ls "$WORK/data/Data/Players")"
  echo "english: name Test, won"
  ;;
esac
