#!/usr/bin/env python3
"""Differential test of the integer server's command loop under changing prime vectors.

Needs Singular on the PATH (command `Singular`); never run by CI.

Each session is one command file that build/bin/serveur replays (-file):
for each of a few random systems it installs a vector of random primes
between 2^31 and 2^32 (set_vect, a length of 1 to 4), opens the system as a
text source, computes its degree basis and saves it as text; then it
installs a vector of another length and saves the last basis again, which
must now be empty (the basis of the old vector is released).  Every residue
of every saved basis is checked against Singular's basis over Q reduced
modulo its own prime.  The systems change their number of variables from one
to the next, so the ring changes between them too.

usage: bench/server_loop_vectors.py [--count N] [--seed S] [--keep DIR]
"""
import argparse
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import differential as d  # noqa: E402  (its polynomial helpers)
import server_differential as sd  # noqa: E402  (its Singular helpers)

BIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "bin")
SYSTEMS_PER_SESSION = 3

QUIT, SET_VECT, ATOME = 3, 172, 56
OPEN_FILE_STRING, READ_LIST, COMPUTE_LAST, SAVE_TXT_GBASIS = 159, 141, 146, 149


def random_primes(rng, k):
    primes = set()
    while len(primes) < k:
        c = rng.randrange(2**31 + 1, 2**32, 2)
        if d.is_prime(c):
            primes.add(c)
    return sorted(primes)


def words(*ws):
    return b"".join(struct.pack(">I", w) for w in ws)


def atome(text):
    b = text.encode()
    return words(ATOME, len(b)) + b


def set_vect(primes):
    return words(SET_VECT, len(primes), *primes)


def residues(text, i):
    """The text of a saved polynomial with each coefficient <r1 r2 ...> replaced by its residue i."""
    return re.sub(r"<([^>]*)>", lambda m: m.group(1).split()[i], text)


def saved_list(path):
    with open(path) as f:
        return sd.last_list(f.read())


def session(rng, rep, keep):
    cases = []
    stream = b""
    for j in range(SYSTEMS_PER_SESSION):
        n = rng.choice([2, 3, 3, 4])
        names = [f"x{i}" for i in range(n)]
        polys = [d.rand_poly(rng, n, rng.choice([2, 3]), rng.randint(2, 5), False) for _ in range(n)]
        polys = [q for q in polys if q]
        if not polys:
            continue
        primes = random_primes(rng, rng.randint(1, 4))
        other = random_primes(rng, len(primes) % 4 + 1)
        text = sd.server_file(names, [polys])
        stream += set_vect(primes) + words(OPEN_FILE_STRING) + atome(text) + words(READ_LIST, COMPUTE_LAST)
        stream += words(SAVE_TXT_GBASIS) + atome(f"gb{j}.txt")
        stream += set_vect(other) + words(SAVE_TXT_GBASIS) + atome(f"after{j}.txt")
        cases.append((j, names, polys, primes, text))
    stream += words(QUIT)
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "session.bin"), "wb") as f:
            f.write(stream)
        code, out = sd.run([os.path.join(BIN, "serveur"), "-quiet", "-file", "session.bin"], cwd=tmp)
        if code != 0:
            rep.fault("session", f"status {code}: {out[-400:]}", {"session.bin": stream.hex()})
            return
        for j, names, polys, primes, text in cases:
            check_case(rep, tmp, j, names, polys, primes, text)


def check_case(rep, tmp, j, names, polys, primes, text):
    after = saved_list(os.path.join(tmp, f"after{j}.txt"))
    if after != []:
        rep.fault("released", f"the basis after a new vector is {after}", {"in.txt": text})
    else:
        rep.count("released")
    got = saved_list(os.path.join(tmp, f"gb{j}.txt"))
    res = sd.singular(names, 0, "dp", [sd.ideal(names, "I", polys), "ideal G = std(I);"] + sd.print_ideal("gb", "G"))
    if res is None:
        return rep.count("singular timeout")
    for i, p in enumerate(primes):
        expected = sd.monic_set(res.get("gb", []), names, p)
        mine = None if got is None else sd.monic_set([residues(t, i) for t in got], names, p)
        if mine != expected:
            rep.fault("gb", f"prime {p} of {primes}: {got}", {"in.txt": text})
            return
    rep.count("gb agree (all residues)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=20, help="sessions")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    rep = sd.Report(a.keep)
    for _ in range(a.count):
        session(rng, rep, a.keep)
    for what, n in sorted(rep.counts.items()):
        print(f"{what}: {n}")
    print(f"faults: {len(rep.faults)}")
    return 1 if rep.faults else 0


if __name__ == "__main__":
    sys.exit(main())
