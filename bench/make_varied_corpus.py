#!/usr/bin/env python3
"""Writes a varied corpus of tallix-cli input lines, good ones and bad ones, in UTF-8.

usage: make_varied_corpus.py COUNT FILE
Well-formed expressions with every kind of literal, operator, function and name; random strings of
symbols that fail in the tokenizer, the checker or the evaluator; characters the engine has no byte
for; lines near and beyond the line's capacity. The lines keep clear of the spellings tallix-cli
translates (sqrt, pi, a lone e, **) and of "=", so that any two builds must print the same bytes.
The same seed gives the same corpus."""
import random
import re
import sys

FUNCTIONS = ["sqr", "sq", "cur", "cu", "abs", "int", "rcp", "fra", "sgn", "sin", "cos", "tan", "cot",
             "asin", "acos", "atan", "acot", "ln", "exp", "log", "ten", "lgb", "two",
             "sinh", "cosh", "tanh", "gam", "lgm"]
PAIRS = ["ang", "rad", "min", "max", "mxa", "avg", "gav", "hav", "lb", "ft", "rou", "mod", "bet", "com"]
NAMES = ["t", "A", "B", "X", "Z", "\u03c0", "\u212f", "nn", "x1", "v1"]
MARKS = ["\u00b0", "'", '"']
ODD = ["\u20ac", "\u4e2d", "\U0001f600", "\u00e4", "#", "$", "?", "@", "\u00b6", "\u00e9", "\x01", "\ufffd"]
OPERATORS = ["+", "-", "*", "/", "^", "\u00d7", "\u00b7"]
POSTFIX = ["\u00b2", "\u00b3", "!"]

# What tallix-cli reads otherwise than the engine would (with room to spare).
TRANSLATED = re.compile(r"\*\*|=|(?<![A-Za-z])(sqrt|pi)(?![A-Za-z])|(?<![A-Za-z0-9.])e(?![A-Za-z0-9])")


def literal(rng):
    kind = rng.randrange(12)
    if kind == 0:
        return str(rng.randint(0, 10 ** rng.randint(1, 25)))
    if kind == 1:
        return f"{rng.randint(0, 999)}.{rng.randint(0, 10 ** rng.randint(1, 22))}"
    if kind == 2:
        return f"{rng.randint(1, 9)}{rng.choice(['e', 'E'])}{rng.choice(['', '+', '-'])}{rng.randint(0, 5000)}"
    if kind == 3:
        return f"{rng.randint(0, 99)}.{rng.randint(0, 999)}e{rng.choice(['', '-'])}{rng.randint(0, 40)}"
    if kind == 4:
        return f".{rng.randint(0, 99999)}"
    if kind == 5:
        return f"{rng.randint(0, 400)}{rng.choice(MARKS)}"
    if kind == 6:
        return f"{rng.randint(0, 400)}\u00b0{rng.randint(0, 70)}'{rng.randint(0, 70)}\""
    if kind == 7:
        return f"{rng.randint(0, 99)}'{rng.randint(0, 99)}\u00b0"
    if kind == 8:
        return rng.choice(["0", "00.50", "1.", "0.000001", "1e999", "9.99e998", "1e-999", "1e-4950", "4.9e-4951",
                           "123456789012345678901234567890", "0.1", "1e5", "1e-5", "2E3", "1.2.3", "1e2e3", "1e+", "1e-"])
    return str(rng.randint(1, 999))


def operand(rng, depth):
    r = rng.randrange(10)
    if depth > 3 or r < 4:
        return literal(rng)
    if r == 4:
        return rng.choice(NAMES)
    if r == 5:
        return "(" + expression(rng, depth + 1) + ")"
    if r == 6:
        f = rng.choice(FUNCTIONS)
        return f + ("(" + expression(rng, depth + 1) + ")" if rng.random() < 0.7 else " " + literal(rng))
    if r == 7:
        return rng.choice(PAIRS) + "(" + expression(rng, depth + 1) + "," + expression(rng, depth + 1) + ")"
    if r == 8:
        return operand(rng, depth + 1) + rng.choice(POSTFIX)
    return rng.choice(["-", "+"]) + operand(rng, depth + 1)


def expression(rng, depth=0):
    parts = [operand(rng, depth)]
    for _ in range(rng.randint(0, 3 if depth else 5)):
        op = rng.choice(OPERATORS + [" ", ""])
        parts.append(op)
        parts.append(operand(rng, depth))
    return "".join(parts)


def noise(rng):
    alphabet = OPERATORS + POSTFIX + MARKS + ODD + ["(", ")", ",", " ", ".", "E", "x", "s", "q", "r"] + \
        [str(d) for d in range(10)] + FUNCTIONS[:6] + NAMES
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(1, 14)))


def line(rng):
    kind = rng.randrange(20)
    if kind < 11:
        text = expression(rng)
    elif kind < 15:
        text = noise(rng)
    elif kind < 17:
        text = expression(rng)
        at = rng.randrange(len(text) + 1)
        text = text[:at] + rng.choice(ODD + [")", "(", ",", "..", "'"]) + text[at:]
    elif kind < 19:
        text = "+".join(literal(rng) for _ in range(rng.randint(10, 40)))
    else:
        text = rng.choice(["1", "2*", "sin 1+", "(1)"]) * rng.randint(20, 70)
    if rng.random() < 0.1:
        text = " " * rng.randint(1, 3) + text + " " * rng.randint(0, 3)
    return text


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(20261213)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        written = 0
        while written < count:
            text = line(rng)
            if TRANSLATED.search(text):
                continue
            f.write(text + "\n")
            written += 1


if __name__ == "__main__":
    main()
