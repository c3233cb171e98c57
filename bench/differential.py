#!/usr/bin/env python3
"""Differential test of the host driver against an independent system.

Needs Singular on the PATH (command `Singular`); never run by CI.

Generates random small systems (2 to 4 variables, small degrees, small and
large coefficients; zero-dimensional, non-radical, positive-dimensional, two
blocks, the zero ideal; and, with the shape "wide", 5 to 7 variables modulo a prime), runs every
computation kind through build/bin/tesk-run and the same
computation in Singular, and compares, after normalising each polynomial to
leading coefficient 1 (ours are primitive over Q, monic modulo p; Singular's
are neither, always):

- the reduced basis for the file's order (one or two degrevlex blocks), over
  Q and modulo 7, 32003 and 65521, and with --elim its elements free of the
  first block;
- the Hilbert numerator over (1 - T)^n of the leading monomials and the
  dimension (Singular's hilb(std(I), 1) and dim);
- over Q, for zero-dimensional systems: the eliminant (minimal polynomial),
  the lex basis of the radical, the rational representation (x + t(T) in
  the lex basis becomes x + (t f'/deg f mod f)), each with and without the
  square-free flag, the normal forms (multiplier d and d * NF) of targets by
  the basis of the other inputs, the basis with the normal forms added, and
  the inputs themselves (NOP).

The shape "unlucky" (not in the default list) plants an unlucky prime: two
inputs share their leading form and differ by p times some of their terms
(plus one), for p one of the eight largest primes of the table (the first
batches), so that a row of a step vanishes or leads elsewhere modulo p only;
the basis is compared with batches of 2 and 8 primes.  The other unlucky
shapes (not in the default list either) run every kind, the basis with
batches of 1, 2, 8 and 40 primes and the other kinds with one of them:
"unluckylate" plants p among the 64 largest primes (those that lead the
later passes too), "unluckynf" does the same and takes a normal-form target
whose normal form leads with a multiple of p, and "unluckypts" is the ideal
of a few integer points two of whose last coordinates differ by p, so that
modulo p the minimal polynomial of the last variable loses a degree.

The lex kinds are only compared where the independent lex basis is in shape
position (f(T), then x_i + t_i(T)), the square-free ones and the radical
strategies where the radical's lex basis is; elsewhere a run must either
fail with an error or give the same polynomials (a wrong result reported as
success is a fault).  Systems of known points (some non-radical: doubled
points, or powers of the parametrisation's equations, whose radical is in
shape position though the ideal is not) also go through the localisation
of the second radical strategy, by localising polynomials that are not
monic, alone or split in two.

usage: bench/differential.py [--count N] [--seed S] [--tesk build/bin/tesk-run] [--keep DIR]
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
from fractions import Fraction
from math import gcd

sys.set_int_max_str_digits(0)

LEX_KINDS = ["QUARN_COMPUTE_RRFORM", "QUARN_COMPUTE_RRFORM_SQFR", "QUARN_COMPUTE_MINPOLY",
             "QUARN_COMPUTE_MINPOLY_SQFR", "QUARN_COMPUTE_RADICAL_STRATEG1", "QUARN_COMPUTE_RADICAL_STRATEG2"]

# ---------------------------------------------------------------- polynomials


def parse_poly(text, names):
    """An expanded sum of terms ('-12*x0^2*x3+5', '1/2*x1') as {exponents: Fraction}."""
    text = text.replace(" ", "").strip()
    if text in ("", "0"):
        return {}
    index = {v: i for i, v in enumerate(names)}
    poly = {}
    for sign, body in re.findall(r"([+-]?)([^+-]+)", text):
        coef = Fraction(1)
        exps = [0] * len(names)
        for factor in body.split("*"):
            if factor in index:
                exps[index[factor]] += 1
            elif "^" in factor:
                v, e = factor.split("^")
                exps[index[v]] += int(e)
            else:
                coef *= Fraction(factor)
        if sign == "-":
            coef = -coef
        key = tuple(exps)
        poly[key] = poly.get(key, 0) + coef
    return {k: c for k, c in poly.items() if c != 0}


def normalise(poly, p):
    """The polynomial divided by its coefficient at the largest exponent tuple."""
    if not poly:
        return frozenset()
    lead = poly[max(poly)]
    if p:
        inv = pow(int(lead.numerator * pow(lead.denominator, -1, p)) % p, -1, p)
        out = {}
        for k, c in poly.items():
            v = c.numerator * pow(c.denominator, -1, p) * inv % p
            if v:
                out[k] = v
        return frozenset(out.items())
    return frozenset((k, c / lead) for k, c in poly.items())


def normalised_set(polys, p):
    return frozenset(normalise(q, p) for q in polys if q)


def fmt_poly(poly, names):
    if not poly:
        return "0"
    out = ""
    for k in sorted(poly, key=lambda e: (sum(e), e), reverse=True):
        c = poly[k]
        factors = [names[i] + (f"^{e}" if e > 1 else "") for i, e in enumerate(k) if e]
        mag = abs(c)
        body = "*".join(([str(mag)] if mag != 1 or not factors else []) + factors)
        out += ("-" if c < 0 else "+") + body
    return out[1:] if out.startswith("+") else out


# univariate arithmetic (lists of Fractions, index = degree) for the rational form


def u_trim(a):
    while a and a[-1] == 0:
        a.pop()
    return a


def u_mul(a, b):
    if not a or not b:
        return []
    r = [Fraction(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            r[i + j] += x * y
    return u_trim(r)


def u_rem(a, f):
    a = list(a)
    d = len(f) - 1
    while len(u_trim(a)) > d:
        c = a[-1] / f[-1]
        s = len(a) - 1 - d
        for i, y in enumerate(f):
            a[s + i] -= c * y
    return u_trim(a)


def univariate(poly, var, n):
    """Coefficient list of poly in variable var, or None when another variable occurs."""
    out = []
    for k, c in poly.items():
        if any(e for i, e in enumerate(k) if i != var):
            return None
        while len(out) <= k[var]:
            out.append(Fraction(0))
        out[k[var]] = c
    return u_trim(out)


def shape_position(lex, n):
    """(f, {i: t_i}) when the lex basis is f(T), x_i + t_i(T) for every i < n - 1; else None."""
    last = n - 1
    fs = [q for q in lex if univariate(q, last, n) is not None]
    if len(fs) != 1 or len(lex) != n:
        return None
    f = univariate(fs[0], last, n)
    tails = {}
    for q in lex:
        if q is fs[0]:
            continue
        lead = max(q)
        if sum(lead) != 1 or lead[last]:
            return None
        i = lead.index(1)
        rest = {k: c / q[lead] for k, c in q.items() if k != lead}
        t = univariate(rest, last, n)
        if t is None:
            return None
        tails[i] = t
    return (f, tails) if len(tails) == n - 1 else None


def rational_form(lex, n):
    """f, then x_i + (t_i f'/deg f mod f): the rational representation of a shape basis."""
    sp = shape_position(lex, n)
    if sp is None:
        return None
    f, tails = sp
    f = [c / f[-1] for c in f]
    d = len(f) - 1
    fprime = u_trim([Fraction(i) * f[i] / d for i in range(1, len(f))])
    out = [{tuple([0] * (n - 1) + [e]): c for e, c in enumerate(f) if c}]
    for i, t in tails.items():
        num = u_rem(u_mul(t, fprime), f)
        q = {tuple([0] * (n - 1) + [e]): c for e, c in enumerate(num) if c}
        key = [0] * n
        key[i] = 1
        q[tuple(key)] = Fraction(1)
        out.append(q)
    return out


# ---------------------------------------------------------------- generation


def rand_coef(rng, big):
    c = rng.randint(1, 2**rng.choice([40, 64, 100]) if big else 30)
    return -c if rng.random() < 0.5 else c


def monomials(n, deg):
    if n == 0:
        return [()]
    return [(e,) + rest for e in range(deg + 1) for rest in monomials(n - 1, deg - e)]


def rand_poly(rng, n, deg, nterms, big):
    mons = monomials(n, deg)
    top = [m for m in mons if sum(m) == deg]
    chosen = {rng.choice(top)} | set(rng.sample(mons, min(nterms, len(mons))))
    return {m: Fraction(rand_coef(rng, big)) for m in chosen}


def p_mul(a, b):
    r = {}
    for k1, c1 in a.items():
        for k2, c2 in b.items():
            k = tuple(x + y for x, y in zip(k1, k2))
            r[k] = r.get(k, 0) + c1 * c2
    return {k: c for k, c in r.items() if c}


def p_add(a, b):
    r = dict(a)
    for k, c in b.items():
        r[k] = r.get(k, 0) + c
    return {k: c for k, c in r.items() if c}


forced_field = None  # --fields: every system over one of these fields


def is_prime(n):
    if n < 2:
        return False
    for q in (2, 3, 5, 7, 11, 13, 17):
        if n % q == 0:
            return n == q
    d, r = n - 1, 0
    while d % 2 == 0:
        d, r = d // 2, r + 1
    for a in (2, 3, 5, 7, 11):  # deterministic below 2,152,302,898,747; every n tested here is below 2^32
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(r - 1):
            x = x * x % n
            if x == n - 1:
                break
        else:
            return False
    return True


TOP_PRIMES = []  # the largest primes below 2^32, largest first: the engine's first batches
while len(TOP_PRIMES) < 64:
    c = (TOP_PRIMES[-1] if TOP_PRIMES else 2**32) - 1
    while not is_prime(c):
        c -= 1
    TOP_PRIMES.append(c)


def plant_unlucky(rng, polys, primes=TOP_PRIMES[:8]):
    """Adds an input with the leading form of polys[0] whose difference with it
    is p times some of its terms, and maybe one of them plus itself."""
    a = polys[0]
    p = rng.choice(primes)
    mons = sorted(a, key=lambda m: (-sum(m), tuple(reversed(m))))  # the degree order, largest first
    if len(mons) < 2:
        return polys
    rest = mons[1:]
    times_p = rng.sample(rest, rng.randint(1, len(rest)))
    b = dict(a)
    for m in times_p:
        b[m] += p
    if rng.random() < 0.6:
        m = rng.choice(rest)
        b[m] += a[m]  # that term does not vanish modulo p
    return polys + [{m: c for m, c in b.items() if c}]


def line_through(rng, point):
    """A linear form with small coefficients that vanishes at the integer point."""
    n = len(point)
    while True:
        a = [rng.randint(-4, 4) for _ in range(n)]
        if any(a):
            break
    q = {tuple(1 if j == i else 0 for j in range(n)): Fraction(c) for i, c in enumerate(a) if c}
    c0 = -sum(c * x for c, x in zip(a, point))
    if c0:
        q[tuple([0] * n)] = Fraction(c0)
    return q


def unlucky_points_system(rng, n):
    """A few integer points, two of whose last coordinates differ by p (one of the
    primes that lead the first passes), the others distinct: in shape position
    over Q, not modulo p, where the points stay apart but the minimal polynomial
    of the last variable loses a degree.  The generators are products of lines
    through every point (random, so that together they cut out only the points,
    or a few more that Singular sees too): no coefficient has a denominator."""
    p = rng.choice(TOP_PRIMES[:8] if rng.random() < 0.6 else TOP_PRIMES)
    npts = rng.randint(2, 4 if n == 2 else 3)  # (fewer in 3 variables: Singular's radical is slow there)
    pts = []
    while len(pts) < npts:
        q = tuple(rng.randint(-5, 5) for _ in range(n))
        if all(q[-1] != r[-1] for r in pts):
            pts.append(q)
    a = pts[0]
    pts.append(tuple(rng.randint(-5, 5) for _ in range(n - 1)) + (a[-1] + p,))
    last_points.clear()
    last_points.update(ts=[q[-1] for q in pts], coords=[[Fraction(q[i]) for q in pts] for i in range(n - 1)])
    polys = []
    for _ in range(rng.randint(n + 1, n + 2)):
        prod = {tuple([0] * n): Fraction(1)}
        for q in pts:
            prod = p_mul(prod, line_through(rng, q))
        polys.append(prod)
    return polys


def gen_system(rng, shape):
    """(names, n1, n2, field, polys, description)."""
    n = rng.choice([2, 2, 3, 3, 4]) if shape != "nonshape" else rng.choice([2, 3])
    names = [f"x{i}" for i in range(n)]
    big = rng.random() < 0.3
    field = 0
    n1, n2 = n, 0
    degs = [rng.choice([1, 2, 2, 3]) for _ in range(n)] if n < 4 else [rng.choice([1, 2]) for _ in range(n)]
    if shape == "wide":
        # five to seven variables, as many inputs or one more, modulo a prime:
        # matrices of hundreds of rows in which most rows vanish, reduced
        # with the bound on new pivots of regular sequences (and without it
        # for the overdetermined ones)
        n = rng.choice([5, 6, 7])
        names = [f"x{i}" for i in range(n)]
        n1 = n
        degs = [rng.choice([2, 2, 3]) for _ in range(n + (1 if rng.random() < 0.3 else 0))]
        polys = [rand_poly(rng, n, d, rng.randint(6, 15), False) for d in degs]
        field = rng.choice([32003, 65521])
    elif shape == "dense":
        # fuller systems: several F4 steps, staircases up to a few dozen monomials
        n = rng.choice([3, 3, 4])
        names = [f"x{i}" for i in range(n)]
        n1 = n
        degs = [rng.choice([2, 3, 4]) for _ in range(n)] if n == 3 else [2, 2, 2, rng.choice([2, 3])]
        polys = [rand_poly(rng, n, d, rng.randint(5, 12), big) for d in degs]
    elif shape in ("zerodim", "modp", "elim"):
        polys = [rand_poly(rng, n, d, rng.randint(2, 5), big) for d in degs]
    elif shape == "unlucky":
        polys = plant_unlucky(rng, [rand_poly(rng, n, d, rng.randint(2, 5), big) for d in degs])
    elif shape in ("unluckylate", "unluckynf"):
        # the primes that lead the later passes too (with batches of 1, 2 or 8)
        polys = plant_unlucky(rng, [rand_poly(rng, n, d, rng.randint(2, 5), big) for d in degs], TOP_PRIMES)
    elif shape == "unluckypts":
        n = rng.choice([2, 2, 3])
        names = [f"x{i}" for i in range(n)]
        n1 = n
        polys = unlucky_points_system(rng, n)
    elif shape == "nonradical":
        # p1^2 with a linear or quadratic p1: a double point (curvilinear), usually still in shape position
        p1 = rand_poly(rng, n, rng.choice([1, 1, 2]), 3, False)
        polys = [p_mul(p1, p1)] + [rand_poly(rng, n, d, rng.randint(2, 4), big) for d in degs[1:]]
        if rng.random() < 0.5:
            # mix the generators so that the inputs are not in a visible triangular form
            polys[1] = p_add(polys[1], p_mul(polys[0], {tuple([0] * n): Fraction(rng.randint(1, 5))}))
    elif shape == "nonshape":
        # one univariate polynomial per variable: the lex basis is not in shape position
        polys = []
        for i in range(n):
            d = rng.choice([2, 3])
            q = {}
            for e in range(d + 1):
                k = [0] * n
                k[i] = e
                q[tuple(k)] = Fraction(rng.randint(-9, 9) or 1)
            polys.append(q)
    elif shape == "points":
        polys = points_system(rng, n)
    elif shape == "radshape":
        polys = points_system(rng, n, powers=True)
    elif shape == "zero":
        # the zero ideal: no polynomial, or zero ones only
        return names, n1, n2, rng.choice([0, 0, 7, 32003]), [{}] * rng.choice([0, 1, 2])
    else:  # posdim
        polys = [rand_poly(rng, n, d, rng.randint(2, 4), big) for d in degs[:-1]]
        if rng.random() < 0.5:
            common = rand_poly(rng, n, 1, 2, False)
            polys = [p_mul(q, common) for q in polys] + [p_mul(rand_poly(rng, n, 1, 3, False), common)]
    if shape == "elim" or (shape == "posdim" and rng.random() < 0.5):
        n1 = rng.randint(1, n - 1)
        n2 = n - n1
    if shape == "modp" or (shape in ("posdim", "elim") and rng.random() < 0.4):
        field = rng.choice([7, 32003, 65521])
    polys = [q for q in polys if q]
    if forced_field is not None:
        field = rng.choice(forced_field)
    return names, n1, n2, field, polys


def interpolate(ts, vs):
    """The polynomial of degree below len(ts) through (ts[j], vs[j]), as a coefficient list."""
    out = []
    for j, (tj, vj) in enumerate(zip(ts, vs)):
        basis = [Fraction(1)]
        den = Fraction(1)
        for k, tk in enumerate(ts):
            if k != j:
                basis = u_mul(basis, [Fraction(-tk), Fraction(1)])
                den *= tj - tk
        term = [c * vj / den for c in basis]
        out = [a + b for a, b in zip(out + [0] * len(term), term + [0] * len(out))][:max(len(out), len(term))]
    return u_trim(out)


def in_last(u, n):
    return {tuple([0] * (n - 1) + [e]): c for e, c in enumerate(u) if c}


# The points of the last "points" system: (last coordinates, other coordinates), for the localisation check.
last_points = {}


def p_pow(q, e):
    r = {tuple([0] * len(next(iter(q)))): Fraction(1)}
    for _ in range(e):
        r = p_mul(r, q)
    return r


def points_system(rng, n, powers=False):
    """The ideal of a few rational points with distinct last coordinates (some doubled: curvilinear,
    not radical), in shape position, its generators disguised by invertible combinations.  With
    powers: the eliminant f(T) and the equations x_i - v_i(T) raised to powers up to 3, some above
    1, so that the ideal is not radical and its minimal polynomial of T has a degree below the
    number of solutions, while its radical is the ideal of the points."""
    npts = rng.randint(2, 6) if not powers else rng.randint(1, 4)
    ts = rng.sample(range(-20, 21), npts)
    coords = [[Fraction(rng.randint(-9, 9), rng.choice([1, 1, 2, 3])) for _ in ts] for _ in range(n - 1)]
    mult = [rng.choice([1, 1, 1, 2]) if not powers else 1 for _ in ts]
    f = [Fraction(1)]
    for t, m in zip(ts, mult):
        for _ in range(m):
            f = u_mul(f, [Fraction(-t), Fraction(1)])
    last_points.clear()
    last_points.update(ts=ts, coords=coords, mult=mult)
    exps = [rng.choice([1, 2, 2, 3]) for _ in range(n - 1)]
    if powers and max(exps) == 1:
        exps[rng.randrange(n - 1)] = 2
    basis = [p_pow(in_last(f, n), rng.choice([1, 1, 2])) if powers else in_last(f, n)]
    for i in range(n - 1):
        q = in_last([-c for c in interpolate(ts, coords[i])], n)
        k = [0] * n
        k[i] = 1
        q[tuple(k)] = q.get(tuple(k), 0) + 1
        q = {e: c for e, c in q.items() if c}
        basis.append(p_pow(q, exps[i]) if powers else q)
    for _ in range(rng.randint(1, 4)):
        a, b = rng.sample(range(len(basis)), 2)
        mono = [0] * n
        if rng.random() < 0.6:
            mono[rng.randrange(n)] = 1
        basis[a] = p_add(basis[a], p_mul(basis[b], {tuple(mono): Fraction(rng.randint(-5, 5) or 1)}))
    return [integral(q) for q in basis if q]


def integral(q):
    """q times the lcm of its denominators (the input format takes integers)."""
    m = 1
    for c in q.values():
        m = m * c.denominator // gcd(m, c.denominator)
    return {k: c * m for k, c in q.items()}


def points_rational_form(ts, coords, n):
    """The rational form of the ideal of the points (ts[j], coords[.][j])."""
    f = [Fraction(1)]
    for t in ts:
        f = u_mul(f, [Fraction(-t), Fraction(1)])
    lex = [in_last(f, n)]
    for i in range(n - 1):
        q = in_last(interpolate(ts, [c for c in coords[i]]), n)
        q = {e: -c for e, c in q.items()}
        k = [0] * n
        k[i] = 1
        q[tuple(k)] = Fraction(1)
        lex.append(q)
    return rational_form(lex, n)


def check_localisation(rep, tesk, rng, names, n, polys, what, extra=()):
    """Kind 9: localising polynomials c prod (T - t_j) over some of the points remove them: one
    polynomial, or the points split between two; the factors c are not 1 but now and then."""
    ts, coords = last_points["ts"], last_points["coords"]
    if len(ts) < 2:
        return
    gone = rng.sample(range(len(ts)), rng.randint(1, len(ts) - 1))
    groups = [gone] if len(gone) < 2 or rng.random() < 0.5 else [gone[:1], gone[1:]]
    locs = []
    for g in groups:
        h = [Fraction(rng.choice([1, 2, 3, 5, 7, 12]) * rng.choice([1, -1]) if rng.random() < 0.8 else 1)]
        for j in g:
            h = u_mul(h, [Fraction(-ts[j]), Fraction(1)])
        locs.append(in_last(h, n))
    keep = [j for j in range(len(ts)) if j not in gone]
    want = points_rational_form([ts[j] for j in keep], [[c[j] for j in keep] for c in coords], n)
    text = system_text(names, n, 0, 0, polys + locs)
    args = ["--mode", "QUARN_COMPUTE_RADICAL_STRATEG2", "--nb", str(len(locs)), *extra]
    monic = all(q[max(q)] == 1 for q in locs)
    expect_set(rep, f"RADICAL_STRATEG2 localised ({what}, {'monic' if monic else 'not monic'})", text, args,
               tesk.run(text, *args), want, names, 0)


def system_text(names, n1, n2, field, polys):
    lines = [f"vars {','.join(names)}", f"blocks {n1} {n2}", f"field {field}"]
    return "\n".join(lines + [fmt_poly(q, names) for q in polys]) + "\n"


# ---------------------------------------------------------------- the independent system


def singular_script(names, n1, n2, field, polys, targets, lex):
    order = f"(dp({n1}),dp({n2}))" if n2 else "dp"
    v = ",".join(names)
    ideal = ",".join(fmt_poly(q, names) for q in polys) or "0"
    s = ['option(redSB); option(redTail); short=0; int i; int j;', 'LIB "primdec.lib";',
         f"ring r = {field},({v}),{order};", f"ideal I = {ideal};", "ideal G = std(I);",
         'print("@@gb"); for (i=1;i<=size(G);i++) { print(G[i]); }',
         'print("@@hilb"); print(string(hilb(G,1)));', 'print("@@dim"); print(dim(G));']
    if lex:
        s += [f"ring d = {field},({v}),dp;", "ideal I = imap(r, I); ideal G = std(I);"]
        s += ['print("@@drl"); for (i=1;i<=size(G);i++) { print(G[i]); }']
        if targets:
            tg = ",".join(fmt_poly(q, names) for q in targets)
            s += [f"ideal T = {tg};",
                  'print("@@nf"); for (i=1;i<=size(T);i++) { print(reduce(T[i], G)); }',
                  'print("@@recompute"); ideal A = std(T + I); for (i=1;i<=size(A);i++) { print(A[i]); }']
        s += ['if (dim(G) == 0) {', 'ideal R = radical(I); ideal RG = std(R);',
              f"ring l = {field},({v}),lp;", "ideal L = std(imap(d, G)); ideal RL = std(imap(d, RG));",
              'print("@@lex"); for (i=1;i<=size(L);i++) { print(L[i]); }',
              'print("@@radlex"); for (i=1;i<=size(RL);i++) { print(RL[i]); }', "}"]
    s += ['print("@@end");', "quit;"]
    return "\n".join(s) + "\n"


def sections(out):
    cur, res = None, {}
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("@@"):
            cur = line[2:]
            res.setdefault(cur, [])
        elif cur and line:
            res[cur].append(line)
    return res


def run_singular(script, timeout=120):
    with tempfile.NamedTemporaryFile("w", suffix=".sing", delete=False) as f:
        f.write(script)
        name = f.name
    try:
        r = subprocess.run(["Singular", "-q", name], capture_output=True, text=True, timeout=timeout)
        return sections(r.stdout)
    except subprocess.TimeoutExpired:
        return {}  # the system is skipped
    finally:
        os.unlink(name)


# ---------------------------------------------------------------- our driver


class Tesk:
    def __init__(self, exe):
        self.exe = exe
        self.runs = 0

    def run(self, text, *args, timeout=60):
        self.runs += 1
        with tempfile.NamedTemporaryFile("w", suffix=".in", delete=False) as f:
            f.write(text)
            name = f.name
        try:
            r = subprocess.run([self.exe, *args, name], capture_output=True, text=True, timeout=timeout)
            # under a sanitized build (--tesk build-sanitize/bin/tesk-run) its reports count as failures
            for mark in ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"):
                if mark in r.stderr:
                    return "sanitizer", [], r.stderr[r.stderr.index(mark):][:300]
            return r.returncode, r.stdout.split(), r.stderr
        except subprocess.TimeoutExpired:
            return "hang", [], ""
        finally:
            os.unlink(name)


# ---------------------------------------------------------------- comparisons


class Report:
    def __init__(self, keep):
        self.agree = {}
        self.faults = []
        self.keep = keep

    def ok(self, what):
        self.agree[what] = self.agree.get(what, 0) + 1

    def fault(self, what, text, detail, args=()):
        self.faults.append((what, text, detail))
        print(f"FAULT {what}: {detail}\n  tesk-run {' '.join(args)} <<EOF\n{text}EOF", flush=True)
        if self.keep:
            os.makedirs(self.keep, exist_ok=True)
            with open(os.path.join(self.keep, f"fault{len(self.faults)}.in"), "w") as f:
                f.write(text)


def expect_set(rep, what, text, args, got, want, names, p, exact=False):
    """exact: the polynomials as they are, not normalised (the inputs of NOP come back themselves)."""
    rc, out, err = got
    if rc != 0:
        rep.fault(what, text, f"rc={rc}: {err.strip().splitlines()[-1:] if err.strip() else ''}", args)
        return
    norm = (lambda ps, q: frozenset(frozenset(x.items()) for x in ps if x)) if exact else normalised_set
    ours = norm([parse_poly(x, names) for x in out], p)
    theirs = norm(want, p)
    if ours == theirs:
        rep.ok(what)
    else:
        rep.fault(what, text, f"ours {out} theirs {[fmt_poly(q, names) for q in want]}", args)


def hilbert_expected(sing):
    coefs = [int(x) for x in sing["hilb"][0].split(",")]
    while coefs and coefs[-1] == 0:
        coefs.pop()
    # the unit ideal: Singular's dimension is -1, ours 0 (the zero numerator)
    return coefs, max(int(sing["dim"][0]), 0)


def check_hilbert(rep, tesk, text, names, sing, p, what="hilbert", extra=()):
    rc, out, err = tesk.run(text, "--hilbert", *extra)
    if rc != 0:
        rep.fault(what, text, f"rc={rc} {err.strip()[-200:]}", ["--hilbert", *extra])
        return
    want, dim = hilbert_expected(sing)
    if p:
        # modulo p the numerator comes as residues (a multiple of p as 0) and the constant as (d + 2) mod p
        want = [c % p for c in want]
        dim = (dim + 2) % p - 2
    num = parse_poly(out[0], names) if len(out) == 2 else {}
    coefs = [0] * (max([k[0] for k in num], default=-1) + 1)
    for k, c in num.items():
        coefs[k[0]] = int(c) % p if p else int(c)
    tail = out[-1] if out else "?"
    while coefs and coefs[-1] == 0:
        coefs.pop()
    while want and want[-1] == 0:
        want.pop()
    if coefs == want and tail == str(dim + 2):
        rep.ok(what)
    else:
        rep.fault(what, text, f"ours {out} theirs {want} dim {dim}", ["--hilbert", *extra])


def check_lex(rep, tesk, text, names, n, sing, extra=()):
    lex = [parse_poly(x, names) for x in sing.get("lex", [])]
    radlex = [parse_poly(x, names) for x in sing.get("radlex", [])]
    if not lex:
        return
    last = n - 1
    elim = [q for q in lex if univariate(q, last, n) is not None]
    radelim = [q for q in radlex if univariate(q, last, n) is not None]
    shape = shape_position(lex, n) is not None
    radshape = shape_position(radlex, n) is not None
    want = {
        "QUARN_COMPUTE_MINPOLY": elim,
        "QUARN_COMPUTE_MINPOLY_SQFR": radelim,
        "QUARN_COMPUTE_RRFORM": rational_form(lex, n) if shape else None,
        # the square-free kinds take any ideal whose radical is in shape position
        "QUARN_COMPUTE_RRFORM_SQFR": rational_form(radlex, n) if radshape else None,
        "QUARN_COMPUTE_RADICAL_STRATEG1": radlex if radshape else None,
        "QUARN_COMPUTE_RADICAL_STRATEG2": rational_form(radlex, n) if radshape else None,
    }
    for kind, w in want.items():
        args = ["--mode", kind, *extra]
        got = tesk.run(text, *args)
        if w is not None:
            # the radical in shape position, the ideal not: what the square-free kinds must reach
            tag = " (radical only in shape position)" if radshape and not shape else ""
            expect_set(rep, kind + tag, text, args, got, w, names, 0)
        elif got[0] == 0:
            # not in shape position: success must still be a right answer
            ours = normalised_set([parse_poly(x, names) for x in got[1]], 0)
            if ours in (normalised_set(lex, 0), normalised_set(radlex, 0)):
                rep.ok(kind + " (non-shape)")
            else:
                rep.fault(kind + " (non-shape)", text, f"success with {got[1]}; lex {sing['lex']}", args)
        elif got[0] == "hang":
            rep.fault(kind + " (non-shape)", text, "hang", args)
        else:
            rep.ok(kind + " (non-shape refused)")


def check_nf(rep, tesk, text, names, targets, sing, extra=()):
    nb = len(targets)
    args = ["--mode", "QUARN_COMPUTE_GBASIS_NF", "--nb", str(nb), *extra]
    rc, out, err = tesk.run(text, *args)
    nfs = []
    for line in sing.get("nf", []):
        nfs.append(parse_poly(line, names))
    if rc != 0 or len(out) != 2 * nb:
        rep.fault("GBASIS_NF", text, f"rc={rc} out={out} {err.strip()[-200:]}", args)
    else:
        bad = False
        for i in range(nb):
            d = parse_poly(out[2 * i], names)
            num = parse_poly(out[2 * i + 1], names)
            if len(d) != 1 or list(d)[0] != tuple([0] * len(names)):
                bad = True
                break
            dv = list(d.values())[0]
            if {k: c / dv for k, c in num.items()} != nfs[i]:
                bad = True
        if bad:
            rep.fault("GBASIS_NF", text, f"ours {out} theirs {[fmt_poly(q, names) for q in nfs]}", args)
        else:
            rep.ok("GBASIS_NF")
    args = ["--mode", "QUARN_COMPUTE_GBASIS_NF_RECOMPUTE", "--nb", str(nb), *extra]
    expect_set(rep, "GBASIS_NF_RECOMPUTE", text, args, tesk.run(text, *args),
               [parse_poly(x, names) for x in sing["recompute"]], names, 0)


def unlucky_target(rng, names, polys):
    """A target whose normal form by the degree basis of polys leads with p k s,
    p one of the first primes: v L + (u + p k) s for a basis element
    L + (u/v) s + ... whose second monomial is s.  None when no element has two
    terms."""
    n = len(names)
    ideal = ",".join(fmt_poly(q, names) for q in polys) or "0"
    sing = run_singular(f"option(redSB); option(redTail); short=0; int i;\nring d = 0,({','.join(names)}),dp;\n"
                        f"ideal G = std(ideal({ideal}));\n"
                        'print("@@drl"); for (i=1;i<=size(G);i++) { print(G[i]); }\nprint("@@end");\nquit;\n')
    if "end" not in sing:
        return None
    order = lambda m: (sum(m), tuple(-e for e in reversed(m)))  # degrevlex
    elements = [parse_poly(x, names) for x in sing.get("drl", [])]
    elements = [g for g in elements if len(g) >= 2]
    if not elements:
        return None
    g = rng.choice(elements)
    mons = sorted(g, key=order, reverse=True)
    L, s = mons[0], mons[1]
    u = g[s] / g[L]
    p = rng.choice(TOP_PRIMES[:8] if rng.random() < 0.7 else TOP_PRIMES)
    return {L: Fraction(u.denominator), s: Fraction(u.numerator + p * rng.choice([1, 1, 2, -1]))}


def one_system(rng, rep, tesk, shape):
    names, n1, n2, field, polys = gen_system(rng, shape)
    n = len(names)
    text = system_text(names, n1, n2, field, polys)
    lexkinds = field == 0 and shape in ("zerodim", "nonradical", "nonshape", "elim", "points", "dense", "radshape",
                                        "unlucky", "unluckylate", "unluckypts", "unluckynf")
    targets = [rand_poly(rng, n, rng.choice([2, 3]), 3, rng.random() < 0.3)
               for _ in range(rng.choice([1, 2]))] if lexkinds else []
    if targets and rng.random() < 0.3:
        # a target in the ideal (zero normal form) or a constant
        targets[0] = p_mul(rng.choice(polys), rand_poly(rng, n, 1, 2, False)) if rng.random() < 0.7 else \
            {tuple([0] * n): Fraction(rand_coef(rng, False))}
    if shape == "unluckynf":
        special = unlucky_target(rng, names, polys)
        if special:
            targets[0] = special
    # The later unlucky shapes run every kind with a first batch of 1, 2, 8 or 40 primes (drawn from the
    # system itself, so that the main draws, and the systems of "unlucky", stay what they were).
    kind_batch = ["--batch", str(random.Random(text).choice([1, 2, 8, 40]))] \
        if shape in ("unluckylate", "unluckypts", "unluckynf") else []
    # the normal-form kinds take the targets as the first inputs
    nf_text = system_text(names, n1, n2, field, targets + polys)
    sing = run_singular(singular_script(names, n1, n2, field, polys, targets, lexkinds))
    if "end" not in sing:
        print(f"skip: Singular failed on\n{text}", flush=True)
        return
    gb = [parse_poly(x, names) for x in sing["gb"]]
    batch = ["--batch", str(rng.choice([1, 2, 8, 40]))] if not field else []
    expect_set(rep, f"GBASIS mod {field}" if field else "GBASIS", text, batch, tesk.run(text, *batch), gb, names,
               field)
    if shape.startswith("unlucky"):
        for b in ("1", "2", "8", "40") if shape != "unlucky" else ("2", "8"):
            expect_set(rep, f"GBASIS unlucky batch {b}", text, ["--batch", b], tesk.run(text, "--batch", b), gb,
                       names, 0)
    check_hilbert(rep, tesk, text, names, sing, field, "hilbert (zero ideal)" if shape == "zero" else "hilbert",
                  kind_batch)
    if n2:
        free = [q for q in gb if all(not any(k[:n1]) for k in q)]
        expect_set(rep, "elim", text, ["--elim"], tesk.run(text, "--elim"), free, names, field)
    if field == 0:
        args = ["--mode", "QUARN_COMPUTE_NOP"] + kind_batch
        expect_set(rep, "NOP", text, args, tesk.run(text, *args), polys, names, 0, exact=True)
    if targets:
        check_nf(rep, tesk, nf_text, names, targets, sing, kind_batch)
    if lexkinds:
        check_lex(rep, tesk, text, names, n, sing, kind_batch)
    if shape in ("points", "radshape"):
        check_localisation(rep, tesk, rng, names, n, polys, shape)
    if shape == "unluckypts" and "radlex" in sing:
        # only where the products of lines cut out the points alone
        radlex = [parse_poly(x, names) for x in sing["radlex"]]
        rf = rational_form(radlex, n) if shape_position(radlex, n) else None
        pf = points_rational_form(last_points["ts"], last_points["coords"], n)
        if rf is not None and normalised_set(rf, 0) == normalised_set(pf, 0):
            check_localisation(rep, tesk, rng, names, n, polys, shape, kind_batch)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--tesk", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin", "tesk-run"))
    ap.add_argument("--keep", default=None, help="directory for the inputs of the faults found")
    ap.add_argument("--shapes", default="zerodim,nonradical,nonshape,posdim,elim,modp,points,radshape,zero")
    ap.add_argument("--fields", default=None, help="comma-separated fields for every system (0: Q), e.g. 7,32003")
    a = ap.parse_args()
    global forced_field
    if a.fields:
        forced_field = [int(x) for x in a.fields.split(",")]
    rng = random.Random(a.seed)
    rep = Report(a.keep)
    tesk = Tesk(a.tesk)
    shapes = a.shapes.split(",")
    counts = {}
    for i in range(a.count):
        shape = shapes[i % len(shapes)]
        counts[shape] = counts.get(shape, 0) + 1
        one_system(rng, rep, tesk, shape)
    print(f"\nsystems: {counts}; tesk-run runs: {tesk.runs}")
    for what, k in sorted(rep.agree.items()):
        print(f"  agree {what}: {k}")
    print(f"faults: {len(rep.faults)}")
    return 1 if rep.faults else 0


if __name__ == "__main__":
    sys.exit(main())
