#!/usr/bin/env bash
# The plot figures of Debian's Hershey fonts (hershey-fonts-data) before and
# after the batch optimizer and the pen planner, as the Markdown table of the
# README: each font imported as sets of 96 lines (--first=1, 97, 193 while the
# file has them), each set optimized (/action=o) and planned (/action=p) by
# batch runs and measured by --stats=json.
#
# Usage: docs/make-figures.sh [PATH_TO_GLYMORPH]   (default build/glymorph)
set -euo pipefail
prog=$(realpath "${1:-build/glymorph}")
fonts=/usr/share/hershey-fonts
[[ -d $fonts ]] || { echo "make-figures: $fonts is missing (Debian: hershey-fonts-data)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Fields of a "total" object: records lifts pen_down pen_up min_lifts.
totals() {
  sed -n 's/.*"total": {"records": \([0-9]*\), "lifts": \([0-9]*\), "pen_down": \([0-9.]*\), "pen_up": \([0-9.]*\), "min_lifts": \([0-9]*\)}.*/\1 \2 \3 \4 \5/p'
}

echo "| font | sets | symbols | lifts before | lifts optimized | lifts planned | least lifts | pen-up before | pen-up optimized | pen-up planned | pen-down |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
all=(0 0 0 0 0 0 0 0 0 0)
for file in "$fonts"/*.jhf; do
  name=$(basename "$file" .jhf)
  lines=$(grep -c '' "$file")
  sets=0 symbols=0 lb=0 la=0 lp=0 least=0 ub=0 ua=0 up=0 down=0
  for ((first = 1; first <= lines; first += 96)); do
    "$prog" --import="$file" --first=$first IN >/dev/null
    "$prog" --screen=none IN OUT /action=o >/dev/null </dev/null
    "$prog" --screen=none IN PLAN /action=p >/dev/null </dev/null
    read -r _ lp1 _ up1 _ < <("$prog" --stats=json PLAN | totals)
    read -r before after < <("$prog" --stats=json IN OUT | totals | tr '\n' ' ' |
      awk '{print $1","$2","$3","$4","$5, $6","$7","$8","$9","$10}')
    IFS=, read -r rb lb1 db ub1 mb <<<"$before"
    IFS=, read -r ra la1 da ua1 ma <<<"$after"
    count=$("$prog" --stats=json IN | grep -c '"code"')
    sets=$((sets + 1)) symbols=$((symbols + count))
    lb=$((lb + lb1)) la=$((la + la1)) lp=$((lp + lp1)) least=$((least + mb))
    ub=$(echo "$ub + $ub1" | bc) ua=$(echo "$ua + $ua1" | bc) up=$(echo "$up + $up1" | bc)
    down=$(echo "$down + $db" | bc)
  done
  printf '| %s | %d | %d | %d | %d | %d | %d | %.0f | %.0f | %.0f | %.0f |\n' \
    "$name" $sets $symbols $lb $la $lp $least "$ub" "$ua" "$up" "$down"
  all=($((all[0] + sets)) $((all[1] + symbols)) $((all[2] + lb)) $((all[3] + la))
       $((all[4] + lp)) $((all[5] + least)) $(echo "${all[6]} + $ub" | bc)
       $(echo "${all[7]} + $ua" | bc) $(echo "${all[8]} + $up" | bc) $(echo "${all[9]} + $down" | bc))
done
printf '| **all %d fonts** | %d | %d | %d | %d | %d | %d | %.0f | %.0f | %.0f | %.0f |\n' \
  $(ls "$fonts"/*.jhf | wc -l) "${all[@]}"
