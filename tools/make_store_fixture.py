#!/usr/bin/env python3
"""Writes tests/fixtures/store_basic.img: the saved image of a line store in a known state, built
from the image layout alone (not from the engine), so the engine's writer and reader are checked
against an independent encoding.

The state: a fresh store; random state 4242; degree mode; 12.5 stored into A (so t = 12.5 too);
line 3 current, holding the unread input "2+2" with the caret at its end.

Needs mpmath (for the 64-bit-mantissa roundings of pi and e)."""
import struct
import sys

import mpmath

mpmath.mp.prec = 64

TOKEN_SLOTS = 74
LINES = 24
USER_FUNCTIONS = 12


def real10(x):
    """The x87 extended encoding: 64-bit mantissa with explicit integer bit, then sign and exponent."""
    if x == 'inf':
        return struct.pack('<QH', 1 << 63, 0x7FFF)
    if x == 0:
        return bytes(10)
    v = mpmath.mpf(x)
    sign = 0x8000 if v < 0 else 0
    man, exp = mpmath.mpf(abs(v)).man_exp
    shift = 64 - man.bit_length()
    man <<= shift
    exp -= shift
    return struct.pack('<QH', man, sign | (exp + 63 + 16383))


def symbol_set(codes):
    s = bytearray(26)
    for c in codes:
        s[c // 8] |= 1 << (c % 8)
    return bytes(s)


def token(has_value=False):
    return bytes([0, 0, 0, 0, 0, 0, 0, 0, 1 if has_value else 0]) + bytes(10)


def expression(start_token_has_value):
    return struct.pack('<i', 0) + bytes(26) + token(start_token_has_value) + token() * (TOKEN_SLOTS - 1)


def text(s, capacity):
    b = s.encode('latin-1')
    return bytes([len(b)]) + b + bytes(capacity - len(b))


def line(input_text='', caret=0, stage=1):
    return expression(True) + struct.pack('<HBB', caret, 143, stage) + text('', 127) + text(input_text, 127)


def store_image():
    """The 58794 bytes of the store in the state described above."""
    values = {140: 'inf', 141: mpmath.pi, 142: mpmath.mpf('2.718281828459045235'), 143: 12.5, 144: 12.5}
    image = bytearray()
    image += struct.pack('<HHiBB', 3, 0, 4242, 1, 144)
    image += symbol_set([140, 141, 142, 143, 144, 193, 194, 195, 196])
    image += bytes(26)
    for code in range(140, 206):
        image += real10(values.get(code, 0))
    for n in range(1, LINES + 1):
        image += line('2+2', 3, 0) if n == 3 else line()
    for i in range(USER_FUNCTIONS):
        image += text('', 8) + bytes([71 + i, 0]) + expression(False)
    image += bytes(4)
    assert len(image) == 58794, len(image)
    return bytes(image)


def main():
    with open(sys.argv[1] if len(sys.argv) > 1 else 'tests/fixtures/store_basic.img', 'wb') as f:
        f.write(store_image())


if __name__ == '__main__':
    main()
