#!/bin/sh
# Whole-computation comparison of tesk-run (through the plug-in, as the host
# computes) against Singular's std on classic systems over the rationals or
# modulo a prime.  Installs Singular (Debian package singular) if missing;
# never run by the tests or CI.
#
# usage: bench/compare.sh [FIELD] [SYSTEM ...]    e.g. bench/compare.sh 0 katsura7 cyclic6
set -e
cd "$(dirname "$0")/.."
field=${1:-0}
[ $# -gt 0 ] && shift
systems=${*:-"katsura7 katsura8 cyclic6 noon5"}
if ! command -v Singular >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get install -y -q singular >/dev/null
fi
./scripts/build.sh bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-12s %10s %10s %8s\n' system quarn singular ratio
for s in $systems; do
  kind=$(echo "$s" | sed 's/[0-9]*$//')
  n=$(echo "$s" | sed 's/^[a-z]*//')
  python3 bench/gen_systems.py "$kind" "$n" "$field" > "$work/$s.in"
  vars=$(sed -n 's/^vars //p' "$work/$s.in")
  polys=$(tail -n +4 "$work/$s.in" | paste -sd, -)
  cat > "$work/$s.sing" <<SING
system("--ticks-per-sec",1000);
ring r=$field,($vars),dp;
ideal i=$polys;
option(redSB);
int t0=rtimer;
ideal g=std(i);
int t1=rtimer;
t1-t0;
quit;
SING
  t0=$(date +%s.%N)
  build-bench/bin/tesk-run "$work/$s.in" >/dev/null 2>&1
  t1=$(date +%s.%N)
  q=$(python3 -c "print(f'{$t1-$t0:.3f}')")
  sg=$(Singular -q "$work/$s.sing" | tail -1)
  sg=$(python3 -c "print(f'{$sg/1000:.3f}')")
  ratio=$(python3 -c "print(f'{$sg/max($q,1e-3):.2f}')")
  printf '%-12s %10s %10s %8s\n' "$s" "$q" "$sg" "$ratio"
done
echo "(seconds of one run each; ratio = singular / quarn, above 1 means quarn is faster)"
