#!/usr/bin/env python3
"""Compares the reduced basis tesk-run prints for classic benchmark systems
with the one an independent system computes (Singular's std with redSB, or
giac's gbasis), after normalising every polynomial by its coefficient at the
largest exponent tuple (the reduced basis is unique up to these scalars).

Never run by the tests or CI; the peers must be on the PATH.

usage: bench/compare_bases.py [--tesk build/bin/tesk-run] [--peer singular|giac] CASE ...
  a case is SYSTEM or SYSTEM/FIELD, e.g. katsura8/65521 cyclic6 (over Q)
Prints one line per case (agree, or the polynomials only one side has) and
exits 1 when a case differs.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from differential import normalised_set, parse_poly  # noqa: E402

sys.set_int_max_str_digits(0)
HERE = os.path.dirname(os.path.abspath(__file__))


def system(kind, n, field):
    text = subprocess.run([sys.executable, os.path.join(HERE, "gen_systems.py"), kind, str(n), str(field)],
                          capture_output=True, text=True, check=True).stdout
    lines = text.splitlines()
    names = lines[0].split(None, 1)[1].split(",")
    return text, names, [x for x in lines[3:] if x.strip()]


def run_ours(exe, text, timeout):
    with tempfile.NamedTemporaryFile("w", suffix=".in", delete=False) as f:
        f.write(text)
    try:
        r = subprocess.run([exe, f.name], capture_output=True, text=True, timeout=timeout)
    finally:
        os.unlink(f.name)
    if r.returncode:
        raise RuntimeError(f"tesk-run failed ({r.returncode}): {r.stderr[-300:]}")
    for mark in ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"):
        if mark in r.stderr:
            raise RuntimeError("sanitizer: " + r.stderr[r.stderr.index(mark):][:300])
    return r.stdout.split()


def run_singular(names, polys, field, timeout):
    script = (f"ring r={field},({','.join(names)}),dp;\nshort=0;\nideal i={','.join(polys)};\n"
              "option(redSB);\nideal g=std(i);\nint k;\nfor(k=1;k<=size(g);k++){string(g[k]);}\nquit;\n")
    r = subprocess.run(["Singular", "-q"], input=script, capture_output=True, text=True, timeout=timeout)
    return [x.strip() for x in r.stdout.splitlines() if x.strip()]


def run_giac(names, polys, field, timeout):
    mod = f" % {field}" if field else ""
    script = (f"threads:=1; G:=gbasis([{','.join(polys)}]{mod},[{','.join(names)}],revlex);"
              ' print("@@gb"); print(G); print("@@end");\n')
    # giac writes what print shows on its error stream
    r = subprocess.run(["giac"], input=script, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                       timeout=timeout)
    lines = [x.strip().replace(" ", "") for x in r.stdout.splitlines()]
    if "@@gb" not in lines or "@@end" not in lines:
        raise RuntimeError("giac failed: " + r.stdout[-300:])
    # the list on one line, [p1,p2,...]; modular coefficients may be written as (c % p)
    body = "".join(lines[lines.index("@@gb") + 1:lines.index("@@end")]).removeprefix("G:").strip("[]")
    return [re.sub(r"\((-?\d+)%\d+\)", r"\1", x) for x in body.split(",") if x]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tesk", default=os.path.join(HERE, "..", "build", "bin", "tesk-run"))
    ap.add_argument("--peer", default="singular", choices=["singular", "giac"])
    ap.add_argument("--timeout", type=int, default=900)
    ap.add_argument("cases", nargs="+")
    a = ap.parse_args()
    bad = 0
    for case in a.cases:
        s, _, field = case.partition("/")
        field = int(field or 0)
        kind, n = s.rstrip("0123456789"), int(s[len(s.rstrip("0123456789")):])
        text, names, polys = system(kind, n, field)
        t0 = time.time()
        ours = run_ours(a.tesk, text, a.timeout)
        t1 = time.time()
        peer = (run_singular if a.peer == "singular" else run_giac)(names, polys, field, a.timeout)
        t2 = time.time()
        mine = normalised_set([parse_poly(x, names) for x in ours], field)
        theirs = normalised_set([parse_poly(x, names) for x in peer], field)
        status = "agree" if mine == theirs else "DIFFER"
        print(f"{case}: {status} ({len(mine)} polynomials; ours {t1 - t0:.1f} s, {a.peer} {t2 - t1:.1f} s)",
              flush=True)
        if mine != theirs:
            bad += 1
            print(f"  only ours: {len(mine - theirs)}, only {a.peer}: {len(theirs - mine)}", flush=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
