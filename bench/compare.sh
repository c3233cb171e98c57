#!/bin/sh
# Whole-computation comparison of our driver tesk-run against giac's gbasis
# and Singular's std, on the same systems in one run, one core each: wall
# seconds, processor seconds (user + system, steadier than wall on a busy
# machine) and peak resident memory of every process (from /usr/bin/time),
# and the ratios ours / peer (below 1 means ours is faster or smaller).
# Never run by the tests or CI.
#
# usage: bench/compare.sh [CASE ...]
#   a case is SYSTEM or SYSTEM/FIELD, e.g. katsura9 cyclic7/65521 linear1000
#   (the systems of bench/gen_systems.py: katsuraN, cyclicN, noonN, linearN)
#   default: the cases of the speed issue (over Q and modulo 65521)
# environment: QUARN_RUN=path of tesk-run (default: a Release build in
#   build-bench), PEERS="giac singular" (the peers to run), REPEAT=n (best
#   of n runs for each process, default 1), LIMIT=seconds (a process still
#   running then is stopped and shown as ">LIMIT", default 900)
set -e
cd "$(dirname "$0")/.."
cases=${*:-"katsura9 katsura10 cyclic7 noon6 linear1000 katsura9/65521 katsura10/65521 katsura11/65521 cyclic7/65521 cyclic8/65521"}
peers=${PEERS:-"giac singular"}
repeat=${REPEAT:-1}
limit=${LIMIT:-900}
timer=/usr/bin/time
[ -x "$timer" ] || { echo "compare.sh: /usr/bin/time is needed (Debian package time)" >&2; exit 1; }
for p in $peers; do
  case $p in
    giac) command -v giac >/dev/null 2>&1 || { echo "compare.sh: giac not found (Debian package xcas)" >&2; exit 1; } ;;
    singular) command -v Singular >/dev/null 2>&1 || { echo "compare.sh: Singular not found (Debian package singular)" >&2; exit 1; } ;;
    *) echo "compare.sh: unknown peer $p" >&2; exit 1 ;;
  esac
done
run=${QUARN_RUN:-}
if [ -z "$run" ]; then
  # Only what the run needs: the driver and the two engine builds.
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j4 --target tesk-run quarn_int quarn_modp >/dev/null
  run=build-bench/bin/tesk-run
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure OUT CMD...: runs CMD (stdin from $stdin) $repeat times under
# /usr/bin/time and writes "wall cpu kilobytes" of the fastest run to OUT.
measure() {
  out=$1; shift
  best=""
  i=0
  while [ "$i" -lt "$repeat" ]; do
    if ! timeout "$limit" $timer -f "%e %U %S %M" -o "$work/t" "$@" <"$stdin" >"$work/o" 2>&1; then
      if [ ! -s "$work/t" ] || grep -q "signal" "$work/t"; then
        echo ">$limit - -" >"$out"
        return 0
      fi
      echo "compare.sh: failed: $*" >&2
      tail -5 "$work/o" >&2
      echo "- - -" >"$out"
      return 0
    fi
    cur=$(tail -1 "$work/t" | awk '{ printf "%s %.2f %s", $1, $2 + $3, $4 }')
    if [ -z "$best" ] || [ "$(echo "$cur $best" | awk '{print ($2 < $5)}')" = 1 ]; then best=$cur; fi
    i=$((i + 1))
  done
  echo "$best" >"$out"
}

ratio() {
  echo "$1 $2" | awk '{ if ($1 ~ /^[->]/) print "-"; else if ($2 ~ /^>/) printf "<%.2f", $1 / substr($2, 2);
                        else if ($2 == "-" || $2 == 0) print "-"; else printf "%.2f", $1 / $2 }'
}
mb() { echo "$1" | awk '{ if ($1 == "-") print "-"; else printf "%.0f", $1 / 1024 }'; }

printf '%-16s | %8s %7s %5s' case ours cpu MB
for p in $peers; do printf ' | %8s %7s %5s %7s %7s %7s' "$p" cpu MB t-ratio c-ratio m-ratio; done
printf '\n'
for c in $cases; do
  s=${c%%/*}
  field=0
  case $c in */*) field=${c#*/} ;; esac
  kind=$(echo "$s" | sed 's/[0-9]*$//')
  n=$(echo "$s" | sed 's/^[a-z]*//')
  python3 bench/gen_systems.py "$kind" "$n" "$field" >"$work/$s.in"
  vars=$(sed -n 's/^vars //p' "$work/$s.in")
  polys=$(tail -n +4 "$work/$s.in" | paste -sd, -)
  stdin=/dev/null
  measure "$work/ours" "$run" "$work/$s.in"
  read -r qt qc qm <"$work/ours"
  printf '%-16s | %8s %7s %5s' "$c" "$qt" "$qc" "$(mb "$qm")"
  for p in $peers; do
    if [ "$p" = giac ]; then
      mod=""
      [ "$field" != 0 ] && mod=" % $field"
      echo "threads:=1; G:=gbasis([$polys]$mod,[$vars],revlex); size(G);" >"$work/$s.giac"
      stdin="$work/$s.giac"
      measure "$work/peer" giac
    else
      printf 'ring r=%s,(%s),dp;\nideal i=%s;\noption(redSB);\nideal g=std(i);\nsize(g);\nquit;\n' \
        "$field" "$vars" "$polys" >"$work/$s.sing"
      stdin=/dev/null
      measure "$work/peer" Singular -q "$work/$s.sing"
    fi
    read -r pt pc pm <"$work/peer"
    printf ' | %8s %7s %5s %7s %7s %7s' "$pt" "$pc" "$(mb "$pm")" "$(ratio "$qt" "$pt")" "$(ratio "$qc" "$pc")" \
      "$(ratio "$qm" "$pm")"
  done
  printf '\n'
done
echo "(wall seconds, processor seconds and peak resident MB of the whole process, the run of least"
echo " processor time of $repeat; t-, c- and m-ratio = ours / peer in wall time, processor time and"
echo " memory: below 1 means ours is faster or smaller)"
