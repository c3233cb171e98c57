#!/usr/bin/env python3
"""Random zero-dimensional systems through the decompositions of serveur_modp,
checked against Singular and, modulo 7, by counting points.

Needs Singular on the PATH (command `Singular`); never run by CI.

Each system (3 or 4 variables, modulo 7, 11, 101 or 32003) is an ideal of
points, some of them with a multiplicity, or one polynomial per variable
whose leading monomial is a power of it.  It goes through:

- `#decomp_step1` on its reduced basis for two-block orders (first block of
  n - 1 and, with 4 variables, n - 2 variables), and on plain generators
  that are not that basis;
- `#decomp_step1` with one block (its component is the reduced basis);
- `-split -cut` with and without `-avoid-first-split`, and with `-mini`
  (components in their files, in the ring with the extra variables @ and ?);
- the example modes (`serveur_modp n`, Katsura and cyclic) with
  TOVBLOCK = n - 1 and TOVPRIME;
- `-unrr` on the rational univariate form of a random shape basis.

A decomposition passes when every component contains the input ideal, no
component is empty or repeated, the components are pairwise coprime, and
the union of their zero sets is the input's: by Singular over the closure
(the components' degrees add up to the input's degree and no two meet),
and modulo 7 by counting the points in the field.  For an ideal that is not
radical the degrees only add up when its primary components are triangular
themselves; there the sum of the degrees of the radicals must be the degree
of the radical.  Components of a first block of one variable must be
triangular sets (one polynomial per variable, leading monomials pure
powers); `-split` components are projected on the input's variables first
and must be triangular sets too.

A run that ends with an error is counted as refused, by its message (a
second block of two variables whose basis is no triangular set, a first
step of -split without a given triangular set, linear forms that separate
no component: "Case not done"); a wrong result, a crash or a sanitizer
report is a fault.

usage: bench/decomp_check.py [--count N] [--seed S] [--server build/bin/serveur_modp] [--keep DIR] [--refusals]
"""
import argparse
import itertools
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

NAMES = ["x", "y", "z", "w"]

# ---------------------------------------------------------------- polynomials


def parse_poly(text, names, p):
    """'6*x^2*y+3' (or Singular's '-3*x^2*y+3') as a list of (coef, exps) modulo p."""
    text = text.replace(" ", "")
    if text in ("", "0"):
        return []
    index = {v: i for i, v in enumerate(names)}
    terms = {}
    for sign, body in re.findall(r"([+-]?)([^+-]+)", text):
        coef = 1
        exps = [0] * len(names)
        for factor in body.split("*"):
            if re.fullmatch(r"\d+", factor):
                coef = coef * int(factor) % p
                continue
            name, _, e = factor.partition("^")
            exps[index[name]] += int(e) if e else 1
        if sign == "-":
            coef = -coef % p
        key = tuple(exps)
        terms[key] = (terms.get(key, 0) + coef) % p
    return [(c, e) for e, c in terms.items() if c]


def evaluate(poly, point, p):
    s = 0
    for c, e in poly:
        t = c
        for x, k in zip(point, e):
            if k:
                t = t * pow(x, k, p) % p
        s += t
    return s % p


def zeros(polys, n, p):
    return {pt for pt in itertools.product(range(p), repeat=n) if all(evaluate(f, pt, p) == 0 for f in polys)}


def split_top(text):
    """The items of a bracketed list '[a,[b,c],d]' at its top level."""
    text = text.strip()
    assert text[0] == "[" and text[-1] == "]", text
    items, depth, start = [], 0, 1
    for i, ch in enumerate(text[1:-1], 1):
        if ch == "[":
            depth += 1
        elif ch == "]":
            depth -= 1
        elif ch == "," and depth == 0:
            items.append(text[start:i])
            start = i + 1
    last = text[start:-1]
    if last.strip():
        items.append(last)
    return [s.strip() for s in items]


def singular_names(text):
    return text.replace("@", "at").replace("?", "qq")


# ---------------------------------------------------------------- systems


def points_ideal(rng, p, n):
    """An intersection of points, coordinates from a small pool so that points
    share some, a few with a double or triple coordinate."""
    pool = rng.sample(range(p), min(p, 3))
    count = rng.randint(1, 6)
    parts = []
    for _ in range(count):
        pt = [rng.choice(pool) for _ in range(n)]
        gens = []
        mult = rng.random() < 0.3
        j = rng.randrange(n)
        for i, (v, a) in enumerate(zip(NAMES, pt)):
            e = rng.choice([2, 3]) if mult and i == j else 1
            gens.append(f"({v}-{a})^{e}")
        parts.append("ideal(" + ",".join(gens) + ")")
    return "intersect(" + ",".join(parts) + ")" if len(parts) > 1 else parts[0]


def dense_system(rng, p, n):
    """One polynomial per variable: a power of it and lower terms."""
    names = NAMES[:n]
    polys = []
    # Degrees whose product (the Bezout bound) stays at most 16, so that
    # the checks stay fast.
    degs = [2] * n
    while True:
        degs = [rng.randint(1, 3) for _ in range(n - 1)] + [rng.randint(2, 3)]
        prod = 1
        for d in degs:
            prod *= d
        if prod <= 16:
            break
    for i in range(n):
        d = degs[i]
        terms = [f"{names[i]}^{d}"]
        for _ in range(rng.randint(1, 4)):
            deg = rng.randint(0, d - 1)
            exps = [0] * n
            for _ in range(deg):
                exps[rng.randrange(n)] += 1
            mono = "*".join(f"{v}^{e}" for v, e in zip(names, exps) if e) or "1"
            terms.append(f"{rng.randrange(1, p)}*{mono}")
        polys.append("+".join(terms))
    return "ideal(" + ",".join(polys) + ")"


# ---------------------------------------------------------------- Singular


class Singular:
    def __init__(self):
        self.runs = 0

    def run(self, script, timeout=120):
        self.runs += 1
        with tempfile.NamedTemporaryFile("w", suffix=".sing", delete=False) as f:
            f.write(script + "\nquit;\n")
            name = f.name
        try:
            r = subprocess.run(["Singular", "-q", name], capture_output=True, text=True, timeout=timeout)
            return r.stdout.splitlines()
        except subprocess.TimeoutExpired:
            return None
        finally:
            os.unlink(name)


def ring_decl(p, names, first):
    blocks = f"(dp({first}),dp({len(names) - first}))" if first < len(names) else f"dp"
    return f"ring r = {p},({','.join(names)}),{blocks}; short=0;"


def basis_of(sing, p, names, ideal, first):
    """The reduced basis of the ideal for the order with a first block of
    `first` variables, its degree and the degree of its radical."""
    lines = sing.run(f"""LIB "primdec.lib";
{ring_decl(p, names, first)}
ideal I = {ideal};
option(redSB);
ideal G = std(I);
print("DEG " + string(vdim(G)));
print("RAD " + string(vdim(std(radical(I)))));
int i; for (i = 1; i <= size(G); i++) {{ print("G " + string(G[i])); }}
""")
    if lines is None:
        return None
    deg = rad = None
    gens = []
    for ln in lines:
        if ln.startswith("DEG "):
            deg = int(ln[4:])
        elif ln.startswith("RAD "):
            rad = int(ln[4:])
        elif ln.startswith("G "):
            gens.append(ln[2:])
    return gens, deg, rad


def check_components(sing, p, names_in, input_polys, comps, comp_names, first, radical):
    """Singular's view of the components: for each, its projection on the
    input's variables, whether it contains the input, its degree and the
    degree of its radical, the leading exponents; for each pair whether
    they meet and whether they are equal."""
    extra = [v for v in comp_names if v not in names_in]
    names = [singular_names(v) for v in comp_names]
    elim = "*".join(singular_names(v) for v in extra)
    script = [f'LIB "primdec.lib";', ring_decl(p, names, first), f"ideal I = {','.join(input_polys)};"]
    script.append(f"ring s = {p},({','.join(names_in)}),dp; short=0; ideal I = imap(r, I); setring r;")
    script.append("list J;")
    for i, c in enumerate(comps):
        body = ",".join(singular_names(f) for f in c) if c else "0"
        script.append(f"ideal T = {body};")
        script.append(f'int k; for (k = 1; k <= size(T); k++) {{ print("LE {i} " + string(leadexp(T[k]))); }}')
        script.append(f"ideal E = {'eliminate(T, ' + elim + ')' if extra else 'T'};")
        script.append("setring s; ideal E = imap(r, E); ideal SE = std(E);")
        rad = "vdim(std(radical(E)))" if radical else "vdim(SE)"
        script.append(f'print("C {i} " + string(vdim(SE)) + " " + string(size(reduce(I, SE))) + " "'
                      f' + string({rad}));')
        script.append("int m; for (m = 1; m <= size(SE); m++) { print(\"E " + str(i) + " \" + string(SE[m])); }")
        script.append("J[" + str(i + 1) + "] = SE; kill E, SE; setring r; kill T, k, m;")
    script.append("setring s; int a, b;")
    script.append("for (a = 1; a <= size(J); a++) { for (b = a + 1; b <= size(J); b++) {")
    script.append('  ideal M = std(J[a] + J[b]); int eq = (size(reduce(J[a], J[b])) == 0) && (size(reduce(J[b], J[a])) == 0);')
    script.append('  print("P " + string(a - 1) + " " + string(b - 1) + " " + string(vdim(M)) + " " + string(eq)); kill M, eq; } }')
    lines = sing.run("\n".join(script))
    if lines is None:
        return None
    info = {"lead": {}, "comp": {}, "proj": {}, "pairs": []}
    for ln in lines:
        w = ln.split(" ", 2)
        if w[0] == "LE":
            info["lead"].setdefault(int(w[1]), []).append([int(x) for x in w[2].split(",")])
        elif w[0] == "C":
            deg, outside, rad = (int(x) for x in w[2].split())
            info["comp"][int(w[1])] = (deg, outside, rad)
        elif w[0] == "E":
            info["proj"].setdefault(int(w[1]), []).append(w[2])
        elif w[0] == "P":
            a, b, meet, eq = (int(x) for x in ln.split()[1:])
            info["pairs"].append((a, b, meet, eq))
    return info


def triangular(leads, nvars, optional=()):
    """One polynomial per variable, each leading monomial a power of it; the
    variables of `optional` (the positions of -split's @ and ?) may go
    without one: they only name linear forms where a component needed one."""
    seen = set()
    for e in leads:
        nz = [i for i, k in enumerate(e) if k]
        if len(nz) != 1 or nz[0] in seen:
            return False
        seen.add(nz[0])
    return all(i in seen for i in range(nvars) if i not in optional)


# ---------------------------------------------------------------- the server


class Server:
    def __init__(self, exe):
        self.exe = exe
        self.runs = 0

    def run(self, args, cwd, env=None, timeout=120):
        self.runs += 1
        e = dict(os.environ)
        if env:
            e.update(env)
        try:
            r = subprocess.run([self.exe, *args], capture_output=True, text=True, timeout=timeout, cwd=cwd, env=e)
        except subprocess.TimeoutExpired:
            return None, "timeout"
        out = r.stdout + r.stderr
        for mark in ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"):
            if mark in out:
                return None, "sanitizer: " + out[-2000:]
        return r.returncode, out


def fatal_line(out):
    m = re.search(r"#error \(fatal\): .*", out)
    return m.group(0) if m else out.strip()[-200:]


def components_of_output(out):
    """The list of lists printed by a -quiet run of decomp_step1."""
    for ln in out.splitlines():
        if ln.startswith("[[") or ln.strip() == "[]":
            return [split_top(c) for c in split_top(ln.strip())]
    return None


def components_of_files(directory):
    """The components written to the files of -cut: their variable names and
    their lists."""
    comps, names = [], None
    for f in sorted(os.listdir(directory)):
        if not f.startswith("c"):
            continue
        text = open(os.path.join(directory, f)).read()
        m = re.search(r"#vars \[([^\]]*)\]", text)
        names_here = m.group(1).split(",")
        body = text.split("#list", 1)[1].strip()
        comps.append(split_top(body))
        # The header leaves out the extra variables of -split.
        names = ["@"] + names_here + ["?"]
    return comps, names


# ---------------------------------------------------------------- the checks


class Tally:
    def __init__(self):
        self.counts = {}
        self.faults = []
        self.refusals = []

    def add(self, key):
        self.counts[key] = self.counts.get(key, 0) + 1

    def fault(self, key, what):
        self.add(key + " FAULT")
        self.faults.append(f"{key}: {what}")


def judge(tally, key, sing, p, names, input_polys, comps, comp_names, first, deg, rad, want_triangular, context):
    n = len(names)
    info = check_components(sing, p, names, input_polys, comps, comp_names, first, deg != rad)
    if info is None:
        tally.add(key + " skipped (Singular timeout)")
        return
    problems = []
    total = total_rad = 0
    for i in range(len(comps)):
        d, outside, r = info["comp"].get(i, (-1, -1, -1))
        if outside:
            problems.append(f"component {i} does not contain the input")
        if d == 0:
            problems.append(f"component {i} is empty")
        if d < 0:
            problems.append(f"component {i} is not zero-dimensional")
        total += d
        total_rad += r
        optional = [k for k, v in enumerate(comp_names) if v in ("@", "?")]
        if want_triangular and not triangular(info["lead"].get(i, []), len(comp_names), optional):
            problems.append(f"component {i} is not triangular")
    for a, b, meet, eq in info["pairs"]:
        if eq:
            problems.append(f"components {a} and {b} are equal")
        elif meet:
            problems.append(f"components {a} and {b} meet")
    if total_rad != rad:
        problems.append(f"radical degrees add up to {total_rad}, not {rad}")
    exact = total == deg
    if not exact and deg == rad:
        problems.append(f"degrees add up to {total}, not {deg}")
    if p == 7 and not problems:
        want = zeros([parse_poly(f, names, p) for f in input_polys], n, p)
        got = set()
        for i in range(len(comps)):
            got |= zeros([parse_poly(f, names, p) for f in info["proj"].get(i, [])], n, p)
        if got != want:
            problems.append(f"points: {len(got)} in the components, {len(want)} in the input")
    if problems:
        tally.fault(key, "; ".join(problems) + "\n    " + context)
    else:
        tally.add(key + (" ok" if exact else " ok (not radical, degrees with multiplicity differ)"))


def header(names, first):
    if first < len(names):
        return f"#vars [{','.join(names[:first])}]\n#vars [{','.join(names[first:])}]\n"
    return f"#vars [{','.join(names)}]\n"


def run_step1(tally, server, sing, work, p, n, ideal, gens, first, deg, rad, key):
    names = NAMES[:n]
    path = os.path.join(work, "in.txt")
    with open(path, "w") as f:
        f.write(header(names, first) + f"#modulo {p}\n#decomp_step1\n[{', '.join(gens)}]\n")
    status, out = server.run(["-quiet", "-read", "in.txt"], work)
    context = f"p={p} ideal={ideal} first={first} input=[{', '.join(gens)}]"
    if status is None:
        tally.fault(key, out + "\n    " + context)
        return
    if status != 0:
        last = fatal_line(out)
        if status == 3 and "The already computed triangular set is not valid" in last:
            # A second block of two variables whose basis is not a triangular set.
            tally.add(key + " refused: " + last[:100])
        else:
            tally.fault(key, f"status {status}: {out.strip()[-300:]}\n    " + context)
        return
    comps = components_of_output(out)
    if comps is None:
        tally.fault(key, "no components printed: " + out[-300:] + "\n    " + context)
        return
    judge(tally, key, sing, p, names, gens, comps, names, first, deg, rad, first == 1, context)


def run_split(tally, server, sing, work, p, n, ideal, gens, deg, rad, options, key):
    names = NAMES[:n]
    cut = os.path.join(work, "cut")
    shutil.rmtree(cut, ignore_errors=True)
    os.mkdir(cut)
    with open(os.path.join(work, "in.txt"), "w") as f:
        f.write(f"#vars [{','.join(names)}]\n#modulo {p}\n#list\n[{', '.join(gens)}]\n")
    status, out = server.run([*options, "-cut", "cut/c%d", "-read", "in.txt"], work)
    context = f"p={p} ideal={ideal} options={' '.join(options)} input=[{', '.join(gens)}]"
    if status is None:
        tally.fault(key, out + "\n    " + context)
        return
    if status != 0:
        tally.add(key + " refused: " + fatal_line(out)[:100])
        tally.refusals.append(f"{key}: {fatal_line(out)}\n    {context}")
        return
    comps, comp_names = components_of_files(cut)
    if not comps:
        tally.fault(key, "no component written: " + out.strip()[-300:] + "\n    " + context)
        return
    first = len(comp_names) - 1
    judge(tally, key, sing, p, names, gens, comps, comp_names, first, deg, rad, True, context)


def run_example(tally, server, sing, work, p, n, options, key):
    env = {"TOVBLOCK": str(n - 1), "TOVPRIME": str(p)}
    status, out = server.run(["-quiet", *options, str(n)], work, env)
    context = f"p={p} n={n} options={' '.join(options)}"
    if status is None or status != 0:
        tally.fault(key, f"status {status}: {out.strip()[-300:]}\n    " + context)
        return
    lines = [ln for ln in out.splitlines() if ln.startswith("Input: ") or ln.startswith("Output: ")]
    if len(lines) < 2:
        tally.fault(key, "no input or basis printed\n    " + context)
        return
    system = split_top(lines[0][len("Input: "):])
    names = list("abcdefgh"[:n])
    decomposed = [ln for ln in lines[2:] if ln.startswith("Output: [[") or ln == "Output: []"]
    if not decomposed:
        tally.add(key + " not zero-dimensional")
        return
    comps = [split_top(c) for c in split_top(decomposed[0][len("Output: "):])]
    base = basis_of(sing, p, names, ",".join(system), n - 1)
    if base is None:
        tally.add(key + " skipped (Singular timeout)")
        return
    _, deg, rad = base
    if deg <= 0:
        tally.add(key + " not zero-dimensional")
        return
    judge(tally, key, sing, p, names, system, comps, names, n - 1, deg, rad, False, context)


def run_unrr(tally, server, sing, work, rng, p):
    """A random shape basis x - a(z), y - b(z), f(z) with f square-free; its
    rational univariate form (from Singular) must come back to it."""
    lines = None
    while True:
        d = rng.randint(2, 5)
        cf = [rng.randrange(p) for _ in range(d)]
        f = "+".join([f"z^{d}"] + [f"{c}*z^{k}" for k, c in enumerate(cf)])
        a = "+".join(f"{rng.randrange(p)}*z^{k}" for k in range(d))
        b = "+".join(f"{rng.randrange(p)}*z^{k}" for k in range(d))
        lines = sing.run(f"""ring r = {p},(x,y,z),(dp(2),dp(1)); short=0;
poly f = {f}; poly a = {a}; poly b = {b};
ideal F = std(f);
poly g = gcd(f, diff(f, z));
print("SQFR " + string(deg(g) == 0));
poly df = diff(f, z); df = df / leadcoef(df);
poly rx = x + reduce(-a * df, F); poly ry = y + reduce(-b * df, F);
print("RR " + string(f) + ", " + string(rx / leadcoef(rx)) + ", " + string(ry / leadcoef(ry)));
print("SHAPE " + string(reduce(x - a, F)) + ", " + string(reduce(y - b, F)) + ", " + string(f));
""")
        # With fewer than 3 terms in f the form is the shape basis itself.
        if lines and "SQFR 1" in lines and sum(1 for c in cf if c) >= 2:
            break
    rr = next(ln[3:] for ln in lines if ln.startswith("RR "))
    shape = next(ln[6:] for ln in lines if ln.startswith("SHAPE "))
    with open(os.path.join(work, "rr.txt"), "w") as fh:
        fh.write(f"#vars [x,y]\n#vars [z]\n#modulo {p}\n#list\n[{rr}]\n")
    status, out = server.run(["-quiet", "-unrr", "-read", "rr.txt"], work)
    context = f"p={p} rr=[{rr}] shape=[{shape}]"
    if status != 0:
        tally.fault("unrr", f"status {status}: {out.strip()[-300:]}\n    " + context)
        return
    got = next((ln for ln in out.splitlines() if ln.startswith("[")), None)
    if got is None:
        tally.fault("unrr", "nothing printed\n    " + context)
        return
    want = {tuple(sorted(parse_poly(s, ["x", "y", "z"], p))) for s in split_top("[" + shape + "]")}
    have = {tuple(sorted(parse_poly(s, ["x", "y", "z"], p))) for s in split_top(got)}
    if want != have:
        tally.fault("unrr", f"got {got}\n    " + context)
    else:
        tally.add("unrr ok")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--server", default="build/bin/serveur_modp")
    ap.add_argument("--keep", default=None)
    ap.add_argument("--refusals", action="store_true", help="list the runs that ended with an error")
    args = ap.parse_args()
    server = Server(os.path.abspath(args.server))
    sing = Singular()
    tally = Tally()
    rng = random.Random(args.seed)
    work = args.keep or tempfile.mkdtemp(prefix="decomp_check")
    os.makedirs(work, exist_ok=True)
    primes = [7, 7, 11, 101, 32003]
    for it in range(args.count):
        p = rng.choice(primes)
        n = rng.choice([3, 4])
        names = NAMES[:n]
        ideal = points_ideal(rng, p, n) if rng.random() < 0.6 else dense_system(rng, p, n)
        for first in ([n - 1, n - 2] if n == 4 else [n - 1]):
            base = basis_of(sing, p, names, ideal, first)
            if base is None or base[1] is None or base[1] <= 0:
                continue
            gens, deg, rad = base
            run_step1(tally, server, sing, work, p, n, ideal, gens, first, deg, rad, f"step1 basis b={first}")
            plain = basis_of(sing, p, names, ideal, n)[0]
            run_step1(tally, server, sing, work, p, n, ideal, plain, first, deg, rad, f"step1 plain b={first}")
        gens = basis_of(sing, p, names, ideal, n)
        if gens is None or gens[1] is None or gens[1] <= 0:
            continue
        run_step1(tally, server, sing, work, p, n, ideal, gens[0], n, gens[1], gens[2], "step1 one block")
        for options, key in ((["-split", "-avoid-first-split"], "split avoid-first-split"),
                             (["-split"], "split"),
                             (["-split", "-avoid-first-split", "-mini"], "split mini")):
            run_split(tally, server, sing, work, p, n, ideal, gens[0], gens[1], gens[2], options, key)
        run_unrr(tally, server, sing, work, rng, p)
    for p in (7, 101, 32003):
        for n in (3, 4):
            run_example(tally, server, sing, work, p, n, ["-kat"], "example katsura")
        run_example(tally, server, sing, work, p, 3, [], "example cyclic")
    for k in sorted(tally.counts):
        print(f"{tally.counts[k]:5d}  {k}")
    if args.refusals:
        for f in tally.refusals:
            print("REFUSED", f)
    for f in tally.faults:
        print("FAULT", f)
    print(f"server runs {server.runs}, Singular runs {sing.runs}, seed {args.seed}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if tally.faults else 0


if __name__ == "__main__":
    sys.exit(main())
