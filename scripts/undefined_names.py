#!/usr/bin/env python3
"""List the names of NAMES_FILE that appear nowhere as a whole word in the
tracked sources (git ls-files, test data excluded).

NAMES_FILE holds one name per line; blank lines and lines starting with #
are skipped. With --backticks, NAMES_FILE is a text whose `quoted` words
are the names. Prints the missing names, one a line, and a count on stderr.
"""
import re
import subprocess
import sys

WORD = re.compile(rb"[A-Za-z_][A-Za-z0-9_]*")


def tracked_words(root):
    files = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                           capture_output=True).stdout.split(b"\0")
    words = set()
    for name in files:
        if not name or name.startswith(b"tests/data/"):
            continue
        try:
            with open(root.encode() + b"/" + name, "rb") as f:
                words.update(WORD.findall(f.read()))
        except OSError:
            pass
    return words


def wanted_names(path, backticks):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if backticks:
        return sorted(set(re.findall(r"`([A-Za-z_][A-Za-z0-9_]*)`", text)))
    return [line.strip() for line in text.splitlines()
            if line.strip() and not line.startswith("#")]


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.stderr.write("usage: undefined_names.py [--backticks] NAMES_FILE\n")
        return 2
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                          capture_output=True, text=True).stdout.strip()
    words = tracked_words(root)
    names = wanted_names(args[0], "--backticks" in argv)
    missing = [n for n in names if n.encode() not in words]
    for n in missing:
        print(n)
    sys.stderr.write("%d of %d names missing\n" % (len(missing), len(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
