#!/usr/bin/env python3
# Writes the seed channels of the prime-field command loop's fuzz target
# into fuzz_corpus/ next to this script: the ring set-up words, a text
# source with a two-group header, the decomposition commands, normal forms
# and Hilbert series on channel lists.
import os
import struct

CODE = dict(QUIT=3, Begin=6, End=7, NIL=8, set_module=9, GF=10, GDMP=11, DIRPCAT=12, set_nb_var=13,
            LAST_GDMP=14, GROEBNER=15, int=16, NORMAL_FORM=23, CHANGE=25, Atome=56, PRETEND_GBASIS=59,
            FAST_NORMAL_FORM=71, GSL=77, LEXTRI=82, set_nb_block=85, PRETEND_TRIANGSETS=87, FN_HILBERT=121,
            NEED_SORT=123, RMT_NORMAL_FORM=126, RMT_RECOMPUTE=128, RMT_USE_AS_REDUC=136,
            RMT_READ_LIST_POLY_FROM_FILE=141, RMT_COMPUTE_GBASIS_LAST=146, RMT_SAVE_TXT_REDUC=147,
            RMT_LEXTRI=156, RMT_SAVE_TXT_LEXTRI=157, RMT_SEND_GBASIS=158, RMT_OPEN_FILE_STRING=159,
            CYCLIC=163, set_vect=172, RMT_SEND_TRIANG=184)


def w(*values):
    return b"".join(struct.pack(">I", v & 0xFFFFFFFF) for v in values)


def c(*names):
    return w(*(CODE[n] for n in names))


def integer(v):
    return c("int") + w(v)


def symbol(s):
    b = s.encode()
    return c("Atome") + w(len(b)) + b


def poly(terms):
    # terms: (residue, [exponents]) in decreasing order
    out = c("NEED_SORT")
    if not terms:
        return out + c("NIL")
    for i, (r, e) in enumerate(terms):
        out += c("LAST_GDMP" if i == len(terms) - 1 else "GDMP") + c("GF") + w(r) + c("DIRPCAT")
        out += b"".join(struct.pack(">H", x) for x in e)
    return out


def plist(polys):
    return c("Begin") + b"".join(poly(p) for p in polys) + c("End")


# x y - y, y^2 - y, x^7 - x in two variables
SPLIT = [[(1, [1, 1]), (6, [0, 1])], [(1, [0, 2]), (6, [0, 1])], [(1, [7, 0]), (6, [1, 0])]]
TEXT = "#vars [x,y]\n#vars [z]\n#modulo 7\n#list\n[x*y - y, y^2 - y, x^7 - x, z^2 - x*z]\n"

seeds = {
    "setup.bin": c("set_module") + w(32003) + c("set_nb_block") + w(2) + w(2) + c("set_vect") + w(2) + w(5, 7)
    + c("set_nb_var") + w(3) + c("CHANGE", "QUIT"),
    "text_lextri.bin": c("RMT_OPEN_FILE_STRING") + symbol(TEXT) + c("RMT_READ_LIST_POLY_FROM_FILE")
    + c("RMT_COMPUTE_GBASIS_LAST", "LEXTRI", "RMT_SEND_TRIANG", "RMT_LEXTRI", "RMT_SEND_TRIANG")
    + c("RMT_SAVE_TXT_LEXTRI") + symbol("tri.txt") + c("GSL", "QUIT"),
    "normal_forms.bin": c("set_module") + w(7) + c("set_nb_block") + w(2) + w(1) + c("PRETEND_GBASIS") + plist(SPLIT)
    + c("NORMAL_FORM") + poly([(1, [8, 0]), (3, [0, 2])]) + c("FAST_NORMAL_FORM") + poly([(2, [0, 0])])
    + c("RMT_USE_AS_REDUC") + c("RMT_NORMAL_FORM") + poly([(1, [8, 0]), (3, [0, 2])])
    + c("RMT_SAVE_TXT_REDUC") + symbol("reduc.txt") + c("RMT_RECOMPUTE") + integer(0) + c("RMT_SEND_GBASIS", "QUIT"),
    "hilbert.bin": c("set_nb_block") + w(2) + w(2) + plist([[(1, [2, 0])], [(1, [1, 1])]]) + c("FN_HILBERT")
    + integer(0) + c("QUIT"),
    "groebner_triang.bin": c("set_module") + w(7) + c("set_nb_block") + w(2) + w(1) + c("GROEBNER") + integer(0)
    + plist(SPLIT) + c("LEXTRI", "PRETEND_TRIANGSETS") + c("Begin") + plist(SPLIT[:2]) + plist(SPLIT[2:]) + c("End")
    + c("RMT_SEND_TRIANG", "GSL", "QUIT"),
    "cyclic.bin": c("set_module") + w(32003) + c("CYCLIC") + w(4) + c("RMT_COMPUTE_GBASIS_LAST", "LEXTRI", "QUIT"),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_corpus")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
