#!/usr/bin/env python3
"""Writes classic benchmark systems in the system-file form read by tesk-run.

usage: gen_systems.py katsura|cyclic|noon|linear N [FIELD] > FILE
"""
import sys


def term(coef, exps, names):
    factors = [names[i] + (f"^{e}" if e > 1 else "") for i, e in enumerate(exps) if e]
    mag = abs(coef)
    body = "*".join(([str(mag)] if mag != 1 or not factors else []) + factors)
    return ("-" if coef < 0 else "+") + body


def poly(terms, names):
    merged = {}
    for c, e in terms:
        merged[e] = merged.get(e, 0) + c
    items = sorted(((e, c) for e, c in merged.items() if c), key=lambda t: (-sum(t[0]), t[0]), reverse=False)
    s = "".join(term(c, e, names) for e, c in items)
    return s[1:] if s.startswith("+") else s


def unit(n, i, k=1):
    e = [0] * n
    e[i] += k
    return e


def katsura(n):
    m = n + 1
    names = [f"x{i}" for i in range(m)]
    u = lambda l: abs(l)
    polys = [[(1, tuple(unit(m, 0)))] + [(2, tuple(unit(m, i))) for i in range(1, m)] + [(-1, (0,) * m)]]
    for k in range(m - 1):
        terms = []
        for l in range(-n, n + 1):
            a, b = u(l), u(k - l)
            if a < m and b < m:
                e = [0] * m
                e[a] += 1
                e[b] += 1
                terms.append((1, tuple(e)))
        terms.append((-1, tuple(unit(m, k))))
        polys.append(terms)
    return names, polys


def cyclic(n):
    names = [f"x{i}" for i in range(n)]
    polys = []
    for k in range(1, n):
        terms = []
        for s in range(n):
            e = [0] * n
            for j in range(k):
                e[(s + j) % n] += 1
            terms.append((1, tuple(e)))
        polys.append(terms)
    polys.append([(1, (1,) * n), (-1, (0,) * n)])
    return names, polys


def noon(n):
    names = [f"x{i}" for i in range(n)]
    polys = []
    for i in range(n):
        terms = []
        for j in range(n):
            if j != i:
                e = [0] * n
                e[i] += 1
                e[j] += 2
                terms.append((10, tuple(e)))
        terms.append((-11, tuple(unit(n, i))))
        terms.append((10, (0,) * n))
        polys.append(terms)
    return names, polys


def linear(n):
    """The trivial linear system x_i - (i + 1), i < n: no pair survives the
    criteria, so it measures what the pair handling costs per variable."""
    names = [f"x{i}" for i in range(n)]
    return names, [[(1, tuple(unit(n, i))), (-(i + 1), (0,) * n)] for i in range(n)]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    kind, n = sys.argv[1], int(sys.argv[2])
    field = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    names, polys = {"katsura": katsura, "cyclic": cyclic, "noon": noon, "linear": linear}[kind](n)
    print("vars " + ",".join(names))
    print(f"blocks {len(names)} 0")
    print(f"field {field}")
    for p in polys:
        print(poly(p, names))


main()
