#!/usr/bin/env python3
"""Writes tests/fixtures/session_basic.inf: a session file built from its layout alone (not from the
engine), so the engine's session writer and reader are checked against an independent encoding.

The file: the tag "0.08", the options below, then the store image of make_store_fixture.py. Every
option field holds a value no other field holds, so a writer or reader that swaps two fields fails.
The reader keeps each byte as stored, so the switches may hold values other than 0 and 1 here."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_store_fixture import store_image  # noqa: E402

# Digits, FormatKind, Marker, Left, Top, BalloonHints, Sound, AutoScroll, StayOnTop, InsertT, UseTray
OPTIONS = (9, 2, 1, -1234, 567, 0, 3, 4, 5, 6, 7)


def session_file():
    options = struct.pack('<BBBiiBBBBBB', *OPTIONS)
    assert len(options) == 17, len(options)
    data = b'0.08' + options + store_image()
    assert len(data) == 58815, len(data)
    return data


def main():
    with open(sys.argv[1] if len(sys.argv) > 1 else 'tests/fixtures/session_basic.inf', 'wb') as f:
        f.write(session_file())


if __name__ == '__main__':
    main()
