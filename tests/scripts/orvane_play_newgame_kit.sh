#!/usr/bin/env bash
# A new character's start on the sample data: orvane-play makes and saves two characters, and
# orvane-data save shows the gold, the kit worn, the spells and the skills the race and majors give,
# with the race's start time in the header.
set -eu
build="$(cd "$1" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
play="$build/bin/orvane-play"
data="$build/bin/orvane-data"

start() {  # name race majors file
  printf 'wait 2\nnewgame %s %s %s\nwait 2\nsave %s\n' "$1" "$2" "$3" "$out/$4.save" |
    "$play" --data "$build/sampledata-out" --script -
  "$data" save "$out/$4.save" > "$out/$4.txt"
}
expect() {  # file line
  grep -qx -- "$2" "$out/$1.txt" || { echo "$1: no line \"$2\""; grep -E "^(time|player\.(gold|equipment|spellsBySchool|skills)):" "$out/$1.txt"; exit 1; }
}
# Majors in range 15..19 in the chosen order's skills, the others 10..14; the excluded skill 0.
skills_in_range() {  # file majors excluded
  line=$(grep '^player.skills: ' "$out/$1.txt")
  set -- "$1" "$2" "$3" ${line#player.skills: }
  file=$1 majors=",$2," excluded=$3
  shift 3
  skill=1
  for value in "$@"; do
    if [ "$skill" = "$excluded" ]; then low=0 high=0
    elif [ "${majors#*,$skill,}" != "$majors" ]; then low=15 high=19
    else low=10 high=14; fi
    [ "$value" -ge "$low" ] && [ "$value" -le "$high" ] || { echo "$file: skill $skill is $value"; exit 1; }
    skill=$((skill + 1))
  done
}

# Seiry: block with accuracy keeps the round shield in the pack and shoots; attack magic teaches its
# spell; 600 gold; the clock at half past eleven at night.
start Brannoc 3 1,7,10,14,16,20 seiry
expect seiry 'time: Jour: 1, 11:30 pm'
expect seiry 'player.gold: 600'
expect seiry 'player.equipment: 2=base_robe_clothcape 5=base_weap_shortbowcheap 11=base_boots_fur 12=base_quiver_cheap'
expect seiry 'player.spellsBySchool: 3=base_spellburninghand'
expect seiry 'player.attributes: 15 15 15 15 15'
grep -q '^player.inventory: .*base_shield_woodenround' "$out/seiry.txt"
skills_in_range seiry 1,7,10,14,16,20 12

# Rasvim: dual wield with light weapon holds the short sword off hand and the cudgel, no dirk; the
# undead learn the drain; two purses of 100; two at night.
start Mort 1 4,2,6,12,15,17 rasvim
expect rasvim 'time: Jour: 1, 2:00 am'
expect rasvim 'player.gold: 700'
expect rasvim 'player.equipment: 4=base_mail_scalecheap 5=base_weap_greatcudgel2 6=base_weap_shortswordcheap 11=base_boots_fur'
expect rasvim 'player.spellsBySchool: 5=base_spelldrainhealth'
expect rasvim 'player.abilities: base_ability_rasvim'
if grep -q 'base_weap_dirkcheap' "$out/rasvim.txt"; then echo "rasvim: a dirk was given"; exit 1; fi
grep -q '^player.inventory: .*base_rottenmeat base_rottenmeat base_rottenmeat base_rottenmeat' "$out/rasvim.txt"
skills_in_range rasvim 4,2,6,12,15,17 8
echo ok
