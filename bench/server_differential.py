#!/usr/bin/env python3
"""Differential test of the stand-alone servers against an independent system.

Needs Singular on the PATH (command `Singular`); never run by CI.

Random small systems go through build/bin/serveur (the integer build, whose
coefficients are residues modulo its first prime 4294967291) and
build/bin/serveur_modp (modulo 65521), and the same computation through
Singular; the results are compared as sets of polynomials made monic modulo
the prime (Singular computes over Q for the integer build, whose prime is
beyond its range, and over Z/65521 for the prime-field build):

- gb: the reduced degree basis of a dense system (serveur -read);
- intersect: the intersection of two ideals, point ideals or general ones
  (serveur -block 1 -intersect with the elimination variable t first,
  serveur_modp -intersect, which adds that variable itself);
- quotient: the ideal quotient I : J of general ideals (-quotient), whose
  result (a basis, not a reduced one) is reduced by the server's own basis
  computation before the comparison;
- fglm: the lex basis of a system (serveur -fglm), which must be
  zero-dimensional; a system of positive dimension must be refused, and
  the unit ideal gives the list [1].

usage: bench/server_differential.py [--count N] [--seed S] [--modes gb,intersect,quotient,fglm] [--keep DIR]
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import differential as d  # noqa: E402  (its polynomial helpers)

INT_PRIME = 4294967291
MODP_PRIME = 65521
BIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "bin")
TIMEOUT = 120


def run(cmd, text_input=None, cwd=None):
    try:
        r = subprocess.run(cmd, input=text_input, capture_output=True, text=True, timeout=TIMEOUT, cwd=cwd)
        return r.returncode, r.stdout + r.stderr
    except subprocess.TimeoutExpired:
        return None, "timeout"


def last_list(out):
    """The polynomials of the last bracketed list of the output."""
    close = out.rfind("]")
    open_ = out.rfind("[", 0, close)
    if open_ < 0 or close < 0:
        return None
    return [s for s in out[open_ + 1:close].replace("\n", "").split(",") if s.strip()]


def monic_set(texts, names, p):
    return d.normalised_set([d.parse_poly(t, names) for t in texts], p)


def server_file(names, lists, modulo=None):
    head = [f"#vars [{','.join(names)}]"] + ([f"#modulo {modulo}"] if modulo else []) + ["#list"]
    body = ["[" + ", ".join(d.fmt_poly(q, names) for q in l) + "]" for l in lists]
    return "\n".join(head + body) + "\n"


def singular(names, field, order, body):
    script = ["option(redSB); option(redTail); short=0; int i;", f"ring r = {field},({','.join(names)}),{order};"]
    script += body + ['print("@@end");', "quit;"]
    code, out = run(["Singular", "-q"], "\n".join(script) + "\n")
    if code is None:
        return None
    res = d.sections(out)
    return res


def ideal(names, name, polys):
    return f"ideal {name} = {','.join(d.fmt_poly(q, names) for q in polys)};"


def print_ideal(tag, name):
    return [f'print("@@{tag}");', f"for (i=1;i<=size({name});i++) {{ print({name}[i]); }}"]


# ---------------------------------------------------------------- generation


def general_ideal(rng, n, count, deg):
    return [q for q in (d.rand_poly(rng, n, rng.randint(1, deg), rng.randint(2, 4), False) for _ in range(count)) if q]


def point_ideal(rng, n):
    """The ideal of one or two random points, as linear and quadratic generators."""
    k = rng.choice([1, 2])
    pts = [[rng.randint(-5, 5) for _ in range(n)] for _ in range(k)]
    gens = []
    if k == 1:
        for i in range(n):
            e = [0] * n
            e[i] = 1
            gens.append({tuple(e): Fraction(1), tuple([0] * n): Fraction(-pts[0][i])})
        return gens
    # two points: the product of the first coordinates' linear factors, and
    # the other coordinates interpolated along the first
    if pts[0][0] == pts[1][0]:
        pts[1][0] += 1
    a, b = pts[0][0], pts[1][0]
    e0 = [0] * n
    e0[0] = 1
    x = {tuple(e0): Fraction(1)}
    gens.append(d.p_mul(d.p_add(x, {tuple([0] * n): Fraction(-a)}), d.p_add(x, {tuple([0] * n): Fraction(-b)})))
    for i in range(1, n):
        ei = [0] * n
        ei[i] = 1
        # (b - a) x_i - (y_a (b - x0) + y_b (x0 - a)) vanishes on both points
        ya, yb = pts[0][i], pts[1][i]
        q = {tuple(ei): Fraction(b - a), tuple(e0): Fraction(ya - yb), tuple([0] * n): Fraction(-(ya * b - yb * a))}
        gens.append({k2: c for k2, c in q.items() if c})
    return gens


# ---------------------------------------------------------------- one check each


class Report:
    def __init__(self, keep):
        self.keep = keep
        self.counts = {}
        self.faults = []

    def count(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1

    def fault(self, what, detail, files):
        self.faults.append(what)
        print(f"FAULT {what}: {detail}")
        if self.keep:
            os.makedirs(self.keep, exist_ok=True)
            for name, text in files.items():
                with open(os.path.join(self.keep, f"{len(self.faults)}_{name}"), "w") as f:
                    f.write(text)


def server_run(cmd, text):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "in.txt")
        with open(path, "w") as f:
            f.write(text)
        return run(cmd + [path], cwd=tmp)


def reduced(got, names, p):
    """The reduced degree basis of a list that the server gave, by the server's
    own basis computation (checked against Singular by the gb mode): a
    quotient is a basis, not a reduced one."""
    polys = [d.parse_poly(t, names) for t in got]
    if p == INT_PRIME:
        code, out = server_run([os.path.join(BIN, "serveur"), "-quiet", "-read"], server_file(names, [polys]))
    else:
        code, out = server_run([os.path.join(BIN, "serveur_modp"), "-quiet", "-read"],
                               server_file(names, [polys], MODP_PRIME))
    return last_list(out) if code == 0 else None


def compare(rep, what, server_cmd, text, expected, names, p, reduce_result=False):
    if not expected:
        rep.count(what + " no reference")
        return
    code, out = server_run(server_cmd, text)
    if code is None:
        rep.count(what + " timeout")
        return
    got = last_list(out) if code == 0 else None
    if got is not None and reduce_result:
        got = reduced(got, names, p) if got else got
    if got is None or monic_set(got, names, p) != expected:
        rep.fault(what, f"status {code}: {out[-400:]}", {"in.txt": text})
        return
    rep.count(what + " agree")


def check_gb(rng, rep):
    n = rng.choice([3, 3, 4])
    names = [f"x{i}" for i in range(n)]
    polys = [d.rand_poly(rng, n, rng.choice([2, 3]), rng.randint(3, 6), False) for _ in range(n)]
    res = singular(names, 0, "dp", [ideal(names, "I", polys), "ideal G = std(I);"] + print_ideal("gb", "G"))
    if res is None:
        return rep.count("gb singular timeout")
    expected = monic_set(res.get("gb", []), names, INT_PRIME)
    compare(rep, "gb int", [os.path.join(BIN, "serveur"), "-quiet", "-read"], server_file(names, [polys]),
            expected, names, INT_PRIME)


def ideal_pair(rng, n, points):
    if points:
        return point_ideal(rng, n), point_ideal(rng, n)
    I, J = general_ideal(rng, n, rng.randint(1, 3), 2), general_ideal(rng, n, rng.randint(1, 2), 2)
    if I and J and rng.random() < 0.5:
        # a common factor: quotients and intersections that are not trivial
        f = d.rand_poly(rng, n, 1, 2, False)
        I = [d.p_mul(q, f) if rng.random() < 0.7 else q for q in I]
        J = [d.p_mul(J[0], f)] + J[1:] if rng.random() < 0.5 else J
    return I, J


def check_ideal_op(rng, rep, op):
    n = rng.choice([2, 2, 3])
    names = [f"x{i}" for i in range(n)]
    points = op == "intersect" and rng.random() < 0.5
    I, J = ideal_pair(rng, n, points)
    if not I or not J:
        return
    kind = f"{op} {'points' if points else 'general'}"
    call = "intersect(I,J)" if op == "intersect" else "quotient(I,J)"
    body = [ideal(names, "I", I), ideal(names, "J", J), f"ideal G = std({call});"] + print_ideal("r", "G")
    res = singular(names, 0, "dp", body)
    if res is None:
        return rep.count(kind + " singular timeout")
    all_names = ["t"] + names
    lift = lambda l: [{(0,) + k: c for k, c in q.items()} for q in l]  # noqa: E731
    compare(rep, kind + " int", [os.path.join(BIN, "serveur"), "-quiet", "-block", "1", f"-{op}", "-read"],
            server_file(all_names, [lift(I), lift(J)]), monic_set(res.get("r", []), all_names, INT_PRIME),
            all_names, INT_PRIME, op == "quotient")
    res_p = singular(names, MODP_PRIME, "dp", body)
    if res_p is None:
        return rep.count(kind + " singular timeout")
    compare(rep, kind + " modp", [os.path.join(BIN, "serveur_modp"), "-quiet", f"-{op}", "-read"],
            server_file(names, [I, J], MODP_PRIME), monic_set(res_p.get("r", []), names, MODP_PRIME), names,
            MODP_PRIME, op == "quotient")


def check_fglm(rng, rep):
    n = rng.choice([2, 2, 3])
    names = [f"x{i}" for i in range(n)]
    if rng.random() < 0.8:
        polys = [d.rand_poly(rng, n, rng.choice([1, 2, 2, 3]), rng.randint(2, 4), False) for _ in range(n)]
    else:
        polys = general_ideal(rng, n, n - 1, 2)  # usually of positive dimension
    body = [ideal(names, "I", polys), "ideal G = std(I);", 'print("@@dim"); print(dim(G));',
            "if (dim(G) == 0) {", f"ring l = 0,({','.join(names)}),lp;", "ideal L = std(imap(r, G));"]
    body += print_ideal("lex", "L") + ["}"]
    res = singular(names, 0, "dp", body)
    if res is None:
        return rep.count("fglm singular timeout")
    text = server_file(names, [polys])
    cmd = [os.path.join(BIN, "serveur"), "-quiet", "-fglm", "-read"]
    if res.get("dim", ["-1"])[0] == "0":
        compare(rep, "fglm zero-dim", cmd, text, monic_set(res.get("lex", []), names, INT_PRIME), names, INT_PRIME)
        return
    code, out = server_run(cmd, text)
    if code is None:
        return rep.count("fglm positive-dim timeout")
    if res.get("dim", ["0"])[0] == "-1":  # the unit ideal
        if code == 0 and last_list(out) == ["1"]:
            return rep.count("fglm unit ideal")
        return rep.fault("fglm unit ideal", f"status {code}: {out[-400:]}", {"in.txt": text})
    if code == 3 and "is not a Groebner basis of a zero-dimensional ideal" in out:
        return rep.count("fglm positive-dim refused")
    rep.fault("fglm positive-dim", f"status {code}: {out[-400:]}", {"in.txt": text})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--modes", default="gb,intersect,quotient,fglm")
    ap.add_argument("--keep", default=None, help="directory for the inputs of the faults found")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    rep = Report(a.keep)
    modes = a.modes.split(",")
    for i in range(a.count):
        mode = modes[i % len(modes)]
        if mode == "gb":
            check_gb(rng, rep)
        elif mode in ("intersect", "quotient"):
            check_ideal_op(rng, rep, mode)
        elif mode == "fglm":
            check_fglm(rng, rep)
    for what, k in sorted(rep.counts.items()):
        print(f"  {what}: {k}")
    print(f"faults: {len(rep.faults)}")
    return 1 if rep.faults else 0


if __name__ == "__main__":
    sys.exit(main())
