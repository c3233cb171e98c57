#!/usr/bin/env python3
"""The Hilbert data the stand-alone servers print after a basis, against an independent system.

Needs Singular on the PATH (command `Singular`); never run by CI.

Generates random systems in 2 to 44 variables whose bases are quick to
compute (pure powers minus constants, products of two variables, binomials),
many of them with Hilbert numerators whose coefficients pass 32 bits, runs
`serveur -read` and `serveur_modp -read` on each, and checks that

- the server ends with status 0 and prints its basis ("Output: [...]");
- where it prints Hilbert data, the numerator over (1 - T)^n, the dimension
  and the degree are Singular's (hilb(std(I), 2) times (1 - T)^(n - dim),
  dim, mult);
- where it prints none, it writes the warning "Hilbert series: ... does not
  fit" instead (counted apart when Singular's numerator would have fitted:
  an intermediate value of the recursion passed the bounds).

usage: bench/server_hilbert.py [--count N] [--seed S] [--build build]
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import differential as d  # noqa: E402  (its Singular runner)


def gen_system(rng):
    n = rng.choice([rng.randint(2, 12), rng.randint(30, 44), rng.randint(30, 44)])
    names = [f"v{i}" for i in range(1, n + 1)]
    if n >= 30 and rng.random() < 0.3:
        # a point: the numerator (1 - T)^n, beyond 32 bits from n = 34 on
        return names, [f"{v}-{rng.randint(1, 9)}" if rng.random() < 0.5 else f"{v}+{rng.randint(1, 9)}" for v in names]
    polys = []
    free = []
    for i, v in enumerate(names):
        r = rng.random()
        if r < 0.8:
            polys.append(f"{v}^{rng.choice([1, 1, 1, 2, 3] if n < 30 else [1] * 8 + [2, 3])}-{rng.randint(1, 9)}")
        elif r < 0.92 and i + 1 < n:
            polys.append(f"{v}*{rng.choice(names[i + 1:])}-{rng.randint(1, 9)}")
        else:
            free.append(v)  # no equation of its own (a positive dimension)
    if rng.random() < 0.3 and len(free) >= 3:
        a, b, c = rng.sample(free, 3)
        polys.append(f"{a}*{b}-{c}^2")
    return names, polys


def singular(names, polys):
    script = "\n".join([
        "short=0;", f"ring r = 0,({','.join(names)}),dp;", f"ideal I = {','.join(polys) or '0'};",
        "ideal G = std(I);", 'print("@@hilb"); print(string(hilb(G,2)));', 'print("@@dim"); print(dim(G));',
        'print("@@mult"); print(mult(G));', 'print("@@end");', "quit;"]) + "\n"
    sec = d.run_singular(script, timeout=300)
    if "end" not in sec:
        return None
    # the second series (the reduced numerator Q, small) times (1 - T)^(n - dim): the numerator
    # over (1 - T)^n in exact integers (the first series of the independent system wraps at 32 bits)
    coefs = [int(x) for x in sec["hilb"][0].split(",")]
    dim = int(sec["dim"][0])
    for _ in range(len(names) - dim if dim >= 0 else 0):
        coefs = [a - b for a, b in zip(coefs + [0], [0] + coefs)]
    while coefs and coefs[-1] == 0:
        coefs.pop()
    return coefs, dim, int(sec["mult"][0])


def parse_numerator(text):
    """'1-2*T^2+T^3' as a coefficient list."""
    coefs = {}
    for sign, c, t, e in re.findall(r"([+-]?)(\d*)(\*?T)?(?:\^(\d+))?", text):
        if not c and not t:
            continue
        v = int(c) if c else 1
        d = (int(e) if e else 1) if t else 0
        coefs[d] = coefs.get(d, 0) + (-v if sign == "-" else v)
    out = [0] * (max(coefs, default=-1) + 1)
    for d, v in coefs.items():
        out[d] = v
    return out


def run_server(exe, names, polys):
    text = f"#vars [{','.join(names)}]\n#list\n[{', '.join(polys)}]\n"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "input.txt")
        with open(path, "w") as f:
            f.write(text)
        r = subprocess.run([exe, "-read", "input.txt"], capture_output=True, text=True, cwd=tmp, timeout=300)
    return r.returncode, r.stdout + r.stderr, text


def check(exe, names, polys, want, counts, faults):
    rc, out, text = run_server(exe, names, polys)
    tag = os.path.basename(exe)
    if rc != 0 or "Output: [" not in out:
        faults.append(f"{tag}: rc={rc}, no basis\n{text}{out[-300:]}")
        return
    coefs, dim, mult = want
    if dim < 0:
        # the unit ideal: the zero numerator, dimension and degree 0
        if "\nDim : 0\n\nDeg : 0\n" in out:
            counts[f"{tag} Hilbert data agree"] += 1
        else:
            faults.append(f"{tag}: the unit ideal's data differ\n{text}{out[-300:]}")
        return
    fits = all(-2**31 <= c < 2**31 for c in coefs) and len(coefs) <= 65536
    if not polys:
        # the zero ideal: the text mode writes the Hilbert report only for a
        # basis that is not empty
        if "Dim : " in out or "Warning: Hilbert" in out:
            faults.append(f"{tag}: a Hilbert report for the empty basis\n{text}{out[-300:]}")
        else:
            counts[f"{tag} empty basis, no report"] += 1
        return
    m = re.search(r"\n([^\n]*)\n([^\n]*)\nDim : (-?\d+)\n\nDeg : (-?\d+)\n", out)
    if m is None:
        if "#C Warning: Hilbert series: " in out and "does not fit" in out:
            counts[f"{tag} warned ({'numerator fits' if fits else 'numerator beyond 32 bits'})"] += 1
        else:
            faults.append(f"{tag}: neither Hilbert data nor a warning\n{text}{out[-300:]}")
        return
    ok = parse_numerator(m.group(1)) == coefs and int(m.group(3)) == max(dim, 0) and int(m.group(4)) == mult
    if ok:
        counts[f"{tag} Hilbert data agree"] += 1
    else:
        faults.append(f"{tag}: ours {m.groups()} theirs {coefs} dim {dim} deg {mult}\n{text}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    a = ap.parse_args()
    rng = random.Random(a.seed)
    servers = [os.path.join(os.path.abspath(a.build), "bin", s) for s in ("serveur", "serveur_modp")]
    counts = {f"{os.path.basename(s)} {k}": 0 for s in servers for k in (
        "Hilbert data agree", "warned (numerator beyond 32 bits)", "warned (numerator fits)",
        "empty basis, no report")}
    faults = []
    for _ in range(a.count):
        names, polys = gen_system(rng)
        want = singular(names, polys)
        if want is None:
            print("skip: Singular failed", flush=True)
            continue
        for s in servers:
            check(s, names, polys, want, counts, faults)
    for f in faults:
        print("FAULT", f, flush=True)
    print(f"systems: {a.count}")
    for k, v in counts.items():
        print(f"  {k}: {v}")
    print(f"faults: {len(faults)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
