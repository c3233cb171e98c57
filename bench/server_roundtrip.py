#!/usr/bin/env python3
"""Result files of the stand-alone servers, written and read back, against an
independent system.

Needs Singular on the PATH (command `Singular`); never run by CI.

Random small systems (those of bench/differential.py) go through the servers
in several option sets:

- `serveur -pipe` with one prime (-vect 1) and with three (-vect 3), over
  the integers: each prime's residues against Singular's basis over Q
  reduced modulo that prime;
- `serveur_modp -pipe` modulo 7, 32003 or 65521, with one block and with two
  blocks (two `#vars` groups): against Singular's basis modulo p for dp, or
  for (dp(n1),dp(n2)).

Each result file is then read back by the same server without -vect, once
as it stands (-pretend: the list as read) and once recomputed: both must
give the primes (or the prime and the order) of the file and the same
polynomials.  The file of the keyword "#save" is replayed with
`-read @output` and must give the basis again, in the same variables.  A run that fails, hangs or
disagrees is a fault.

usage: bench/server_roundtrip.py [--count N] [--seed S] [--bin build/bin] [--keep DIR]
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import differential as d  # noqa: E402

# The default prime vectors of the integer server: -vect 1 and -vect 3.
VECTORS = {1: [4294967291], 3: [4294967231, 4294967279, 4294967291]}


def parse_result(text, names, count):
    """The list of a result file as, for each of `count` primes, a list of
    {exponents: residue}; the coefficient vectors "<r1 r2 ...>" give one
    residue per prime."""
    body = text[text.index("#list"):]
    line = next(l for l in body.splitlines() if l.startswith("["))
    inner = line.strip()[1:-1]
    index = {v: i for i, v in enumerate(names)}
    per_prime = [[] for _ in range(count)]
    for item in (inner.split(",") if inner else []):
        polys = [{} for _ in range(count)]
        for term in item.split("+"):
            coef = [1] * count
            exps = [0] * len(names)
            for factor in term.split("*"):
                if factor.startswith("<"):
                    coef = [c * int(r) for c, r in zip(coef, factor[1:-1].split())]
                elif factor[0].isdigit():
                    coef = [c * int(factor) for c in coef]
                else:
                    v, _, e = factor.partition("^")
                    exps[index[v]] += int(e) if e else 1
            for k in range(count):
                polys[k][tuple(exps)] = polys[k].get(tuple(exps), 0) + coef[k]
        for k in range(count):
            per_prime[k].append(polys[k])
    return per_prime


def monic_set(polys, p):
    from fractions import Fraction
    return d.normalised_set([{k: Fraction(c) for k, c in q.items() if c % p} for q in polys], p)


def header_of(text):
    """The lines of a result file that name the ring."""
    return [l for l in text.splitlines() if l.startswith(("#vars", "#modulo", "#coeffring", "#properties"))]


class Runner:
    def __init__(self, bindir, keep):
        self.bindir = bindir
        self.keep = keep
        self.runs = 0
        self.agree = {}
        self.faults = []

    def run(self, program, args, cwd):
        self.runs += 1
        try:
            r = subprocess.run([os.path.join(self.bindir, program), *args], cwd=cwd, capture_output=True,
                               text=True, timeout=120)
        except subprocess.TimeoutExpired:
            return "hang", ""
        out = r.stdout + r.stderr
        for mark in ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"):
            if mark in out:
                return "sanitizer", out
        return r.returncode, r.stdout

    def ok(self, what):
        self.agree[what] = self.agree.get(what, 0) + 1

    def fault(self, what, text, detail):
        self.faults.append(what)
        print(f"FAULT {what}: {detail}\n<<EOF\n{text}EOF", flush=True)
        if self.keep:
            os.makedirs(self.keep, exist_ok=True)
            with open(os.path.join(self.keep, f"fault{len(self.faults)}.txt"), "w") as f:
                f.write(text)


def singular_bases(names, n1, n2, field, polys):
    order = f"(dp({n1}),dp({n2}))" if n2 else "dp"
    ideal = ",".join(d.fmt_poly(q, names) for q in polys)
    script = "\n".join([
        "option(redSB); option(redTail); short=0; int i;",
        f"ring r = {field},({','.join(names)}),{order};", f"ideal I = {ideal};", "ideal G = std(I);",
        'print("@@gb"); for (i=1;i<=size(G);i++) { print(G[i]); }', 'print("@@end");', "quit;"]) + "\n"
    sec = d.run_singular(script)
    if "end" not in sec:
        return None
    return [d.parse_poly(x, names) for x in sec.get("gb", []) if x != "0"]


def input_text(names, n1, n2, ring_line, keyword, polys):
    groups = f"#vars [{','.join(names[:n1])}]\n" + (f"#vars [{','.join(names[n1:])}]\n" if n2 else "")
    return groups + ring_line + f"#{keyword}\n[" + ", ".join(d.fmt_poly(q, names) for q in polys) + "]\n"


def check(run, what, text, got, want_sets, primes, names):
    """got: (rc, output); want_sets: per prime, the expected monic set; names: the ring's variables."""
    rc, out = got
    if rc != 0:
        run.fault(what, text, f"rc={rc}: {out.strip().splitlines()[-1:] if out.strip() else ''}")
        return False
    try:
        ours = parse_result(out, names, len(primes))
    except (StopIteration, KeyError, ValueError) as e:
        run.fault(what, text, f"unreadable result ({e}): {out[-300:]}")
        return False
    for k, p in enumerate(primes):
        if monic_set(ours[k], p) != want_sets[k]:
            run.fault(what, text, f"prime {p}: ours {out[out.index('#list'):][:400]}")
            return False
    run.ok(what)
    return True


def one_config(run, tmp, label, program, options, names, n1, n2, ring_line, primes, polys, want):
    """One option set: the result file, its two readings back, and the saved file's replay."""
    want_sets = [d.normalised_set(want, p) for p in primes]
    text = input_text(names, n1, n2, ring_line, "list", polys)
    with open(os.path.join(tmp, "in.txt"), "w") as f:
        f.write(text)
    first = run.run(program, ["-pipe", *options, "-read", "in.txt"], tmp)
    if not check(run, f"{label} result", text, first, want_sets, primes, names):
        return
    result = first[1]
    with open(os.path.join(tmp, "r.txt"), "w") as f:
        f.write(result)
    for extra, what in ((["-pretend"], "read back as written"), ([], "read back and recomputed")):
        again = run.run(program, ["-pipe", *extra, "-read", "r.txt"], tmp)
        if check(run, f"{label} {what}", result, again, want_sets, primes, names):
            if header_of(again[1]) != header_of(result):
                run.fault(f"{label} {what} header", result, f"{header_of(again[1])} != {header_of(result)}")
    # The keyword "save", replayed: the saved file declares the ring with
    # its variable names, so the replay prints the same names.
    saved = input_text(names, n1, n2, ring_line, "save", polys)
    with open(os.path.join(tmp, "s.txt"), "w") as f:
        f.write(saved)
    out = os.path.join(tmp, "output")
    if os.path.exists(out):
        os.unlink(out)
    rc, log = run.run(program, [*options, "-read", "s.txt"], tmp)
    if rc != 0:
        run.fault(f"{label} save", saved, f"rc={rc}: {log[-200:]}")
        return
    check(run, f"{label} save replayed", saved, run.run(program, ["-pipe", "-read", "@output"], tmp), want_sets,
          primes, names)


def one_system(rng, run, shape):
    names, n1, n2, _, polys = d.gen_system(rng, shape)
    n = len(names)
    if not polys:
        return
    tmp = tempfile.mkdtemp(prefix="roundtrip")
    try:
        over_q = singular_bases(names, n, 0, 0, polys)
        if over_q is not None:
            for k in (1, 3):
                one_config(run, tmp, f"serveur -vect {k}", "serveur", ["-vect", str(k)], names, n, 0, "",
                           VECTORS[k], polys, over_q)
        p = rng.choice([7, 32003, 65521])
        blocks = [(n, 0)]
        if n > 1:
            first = n1 if n2 else rng.randint(1, n - 1)
            blocks.append((first, n - first))
        for b1, b2 in blocks:
            want = singular_bases(names, b1, b2, p, polys)
            if want is None:
                continue
            label = f"serveur_modp {'two blocks' if b2 else 'one block'}"
            one_config(run, tmp, label, "serveur_modp", [], names, b1, b2, f"#modulo {p}\n", [p], polys, want)
    finally:
        shutil.rmtree(tmp)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    ap.add_argument("--keep", default=None, help="directory for the inputs of the faults found")
    ap.add_argument("--shapes", default="zerodim,nonradical,posdim,elim")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    run = Runner(os.path.abspath(a.bin), a.keep)
    shapes = a.shapes.split(",")
    for i in range(a.count):
        one_system(rng, run, shapes[i % len(shapes)])
    print(f"\nsystems: {a.count}; server runs: {run.runs}")
    for what, k in sorted(run.agree.items()):
        print(f"  agree {what}: {k}")
    print(f"faults: {len(run.faults)}")
    return 1 if run.faults else 0


if __name__ == "__main__":
    sys.exit(main())
