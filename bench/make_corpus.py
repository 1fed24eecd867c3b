#!/usr/bin/env python3
"""Writes one corpus of expressions twice: in the calculator's syntax and translated for `bc -l`.

usage: make_corpus.py [--plain] COUNT TALLIX_FILE BC_FILE
The expressions are the everyday kind (arithmetic, powers, roots, trigonometry, logarithms) that
both programs evaluate; --plain keeps to the four operations and parentheses, where bc is fastest.
The same seed gives the same corpus."""
import random
import sys


def number(rng):
    return rng.choice([
        str(rng.randint(1, 999)),
        f"{rng.randint(0, 99)}.{rng.randint(0, 99):02d}",
        f"{rng.randint(1, 9)}.{rng.randint(0, 9999):04d}",
    ])


# (calculator form, bc form) for each shape; {0}, {1}, {2} are numbers, {n} a small whole exponent.
SHAPES = [
    ("{0}+{1}", "{0}+{1}"),
    ("{0}-{1}*{2}", "{0}-{1}*{2}"),
    ("({0}+{1})/{2}", "({0}+{1})/{2}"),
    ("{0}*{1}+{2}/{0}", "{0}*{1}+{2}/{0}"),
    ("{0}^{n}", "{0}^{n}"),
    ("sqr({0})*{1}", "sqrt({0})*{1}"),
    ("sin({0})+cos({1})", "s({0})+c({1})"),
    ("atan({0})/{1}", "a({0})/{1}"),
    ("ln({0})+exp({n})", "l({0})+e({n})"),
    ("({0}-{1})*({2}+{0})", "({0}-{1})*({2}+{0})"),
]


PLAIN_SHAPES = SHAPES[:4] + SHAPES[9:]


def main():
    args = sys.argv[1:]
    plain = args[0] == "--plain"
    if plain:
        args = args[1:]
    count, tallix_path, bc_path = int(args[0]), args[1], args[2]
    shapes = PLAIN_SHAPES if plain else SHAPES
    rng = random.Random(20261212)
    with open(tallix_path, "w") as t, open(bc_path, "w") as b:
        for _ in range(count):
            ours, theirs = rng.choice(shapes)
            args = [number(rng) for _ in range(3)]
            n = rng.randint(2, 6)
            t.write(ours.format(*args, n=n) + "\n")
            b.write(theirs.format(*args, n=n) + "\n")


if __name__ == "__main__":
    main()
