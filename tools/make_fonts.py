#!/usr/bin/python3
"""Builds the calculator's two pixel fonts from the glyph tables below.

  resources/fonts/P08.FON  family "P08": a collection of a Regular and a Bold face,
                           proportional, drawn for 11 px (menus, buttons, hint strip,
                           about box, conversion dialog)
  resources/fonts/T11.FON  family "T11": one Regular face, fixed pitch, drawn for 16 px
                           (expression line, result panel, line number, error box)

Both files hold TrueType outlines whose contours are one square per lit pixel, so a
face drawn at its design pixel size with antialiasing off shows exactly the pixels
of its table. Each square is 128 font units, and unitsPerEm is 128 times the design
pixel size: P08 at 11 px (1408 units), T11 at 16 px (2048 units). Any other pixel
size scales the squares unevenly, so the window asks for exactly these sizes. T11 is
also shown at 15 px (the error box): for that size it carries an embedded bitmap
strike with the same pixels, which Qt uses with antialiasing off and full hinting.

Run with Debian's python3 (python3-fonttools):  /usr/bin/python3 tools/make_fonts.py [--out DIR]
"""

import os
import sys

UNIT = 128  # font units per pixel
FONT_DATE = 3848601600  # 2025-12-15 00:00 UTC, in seconds since 1904

# Glyph tables. A block starts with ": " and the names of its glyphs (one character,
# U+XXXX, or "sp" for the space), then one text row per pixel row, top to bottom, with
# one token per glyph: '#' is a lit pixel, '.' an unlit one. A token's width is the
# glyph's width in pixels.

# P08: 9 rows: rows 0-6 lie above the baseline (capitals and digits fill them, the
# x-height is rows 2-6), rows 7-8 hold the descenders. Proportional: the advance is the
# glyph's width plus one pixel of spacing. The backslash is drawn as a small raised ring:
# the unit names write the degree sign as a backslash ("\Celsius", "torrs (0\C)").
P08_TABLE = r"""
: 0     1     2     3     4     5     6     7     8     9
  .###. ..#.. .###. ##### ...#. ##### ..##. ##### .###. .###.
  #...# .##.. #...# ...#. ..##. #.... .#... ....# #...# #...#
  #..## ..#.. ....# ..#.. .#.#. ####. #.... ...#. #...# #...#
  #.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#.. .###. .####
  ##..# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....#
  #...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#.
  .###. .###. ##### .###. ...#. .###. .###. .#... .###. .##..
  ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
  ..... ..... ..... ..... ..... ..... ..... ..... ..... .....

: A     B     C     D     E     F     G     H     I   J     K     L     M
  .###. ####. .###. ###.. ##### ##### .###. #...# ### ..### #...# #.... #...#
  #...# #...# #...# #..#. #.... #.... #...# #...# .#. ...#. #..#. #.... ##.##
  #...# #...# #.... #...# #.... #.... #.... #...# .#. ...#. #.#.. #.... #.#.#
  ##### ####. #.... #...# ####. ####. #.### ##### .#. ...#. ##... #.... #.#.#
  #...# #...# #.... #...# #.... #.... #...# #...# .#. ...#. #.#.. #.... #...#
  #...# #...# #...# #..#. #.... #.... #...# #...# .#. #..#. #..#. #.... #...#
  #...# ####. .###. ###.. ##### #.... .#### #...# ### .##.. #...# ##### #...#
  ..... ..... ..... ..... ..... ..... ..... ..... ... ..... ..... ..... .....
  ..... ..... ..... ..... ..... ..... ..... ..... ... ..... ..... ..... .....

: N     O     P     Q     R     S     T     U     V     W     X     Y     Z
  #...# .###. ####. .###. ####. .###. ##### #...# #...# #...# #...# #...# #####
  #...# #...# #...# #...# #...# #...# ..#.. #...# #...# #...# #...# #...# ....#
  ##..# #...# #...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. .#.#. ...#.
  #.#.# #...# ####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. ..#.. ..#..
  #..## #...# #.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#...
  #...# #...# #.... #..#. #..#. #...# ..#.. #...# .#.#. ##.## #...# ..#.. #....
  #...# .###. #.... .##.# #...# .###. ..#.. .###. ..#.. #...# #...# ..#.. #####
  ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....
  ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....

: a     b     c    d     e     f    g     h     i j   k    l  m
  ..... #.... .... ....# ..... ..## ..... #.... # ..# #... #. .....
  ..... #.... .... ....# ..... .#.. ..... #.... . ... #... #. .....
  .###. ####. .### .#### .###. ###. .#### ####. # ..# #..# #. ####.
  ....# #...# #... #...# #...# .#.. #...# #...# # ..# #.#. #. #.#.#
  .#### #...# #... #...# ##### .#.. #...# #...# # ..# ##.. #. #.#.#
  #...# #...# #... #...# #.... .#.. #...# #...# # ..# #.#. #. #.#.#
  .#### ####. .### .#### .###. .#.. .#### #...# # ..# #..# .# #.#.#
  ..... ..... .... ..... ..... .... ....# ..... . #.# .... .. .....
  ..... ..... .... ..... ..... .... .###. ..... . .#. .... .. .....

: n     o     p     q     r    s    t   u     v     w     x     y     z
  ..... ..... ..... ..... .... .... .#. ..... ..... ..... ..... ..... .....
  ..... ..... ..... ..... .... .... .#. ..... ..... ..... ..... ..... .....
  ####. .###. ####. .#### #.## .### ### #...# #...# #...# #...# #...# #####
  #...# #...# #...# #...# ##.. #... .#. #...# #...# #...# .#.#. #...# ...#.
  #...# #...# #...# #...# #... .##. .#. #...# #...# #.#.# ..#.. #...# ..#..
  #...# #...# #...# #...# #... ...# .#. #...# .#.#. #.#.# .#.#. #...# .#...
  #...# .###. ####. .#### #... ###. ..# .#### ..#.. .#.#. #...# .#### #####
  ..... ..... #.... ....# .... .... ... ..... ..... ..... ..... ....# .....
  ..... ..... #.... ....# .... .... ... ..... ..... ..... ..... .###. .....

: sp  ! "   #     $     %     &     ' (   )   *     +     ,  -    . /
  ... # #.# .#.#. ..#.. ##..# .##.. # ..# #.. ..... ..... .. .... . ....#
  ... # #.# .#.#. .#### ##..# #..#. # .#. .#. ..#.. ..#.. .. .... . ....#
  ... # ... ##### #.#.. ...#. #.#.. . #.. ..# #.#.# ..#.. .. .... . ...#.
  ... # ... .#.#. .###. ..#.. .#... . #.. ..# .###. ##### .. #### . ..#..
  ... # ... ##### ..#.# .#... #.#.# . #.. ..# #.#.# ..#.. .. .... . .#...
  ... . ... .#.#. ####. #..## #..#. . .#. .#. ..#.. ..#.. .# .... . #....
  ... # ... .#.#. ..#.. #..## .##.# . ..# #.. ..... ..... .# .... # #....
  ... . ... ..... ..... ..... ..... . ... ... ..... ..... #. .... . .....
  ... . ... ..... ..... ..... ..... . ... ... ..... ..... .. .... . .....

: : ;  <    =    >    ?     @     [   \   ]   ^     _     `  {   | }   ~
  . .. ...# .... #... .###. .###. ### .#. ### ..#.. ..... #. ..# # #.. .....
  . .. ..#. .... .#.. #...# #...# #.. #.# ..# .#.#. ..... .# .#. # .#. .....
  # .# .#.. #### ..#. ....# #.### #.. .#. ..# #...# ..... .. .#. # .#. .....
  . .. #... .... ...# ...#. #.#.# #.. ... ..# ..... ..... .. #.. # ..# .##.#
  . .. .#.. #### ..#. ..#.. #.### #.. ... ..# ..... ..... .. .#. # .#. #.##.
  # .# ..#. .... .#.. ..... #.... #.. ... ..# ..... ..... .. .#. # .#. .....
  . .# ...# .... #... ..#.. .#### ### ... ### ..... ..... .. ..# # #.. .....
  . #. .... .... .... ..... ..... ... ... ... ..... ##### .. ... # ... .....
  . .. .... .... .... ..... ..... ... ... ... ..... ..... .. ... . ... .....

: U+00B7 U+00D7 U+00B2 U+00B3 U+00B0 U+03C0 U+212F U+25B2  U+25BC
  .      .....  ##.    ###    .#.    .....  .....  .......  .......
  .      #...#  ..#    ..#    #.#    .....  .....  .......  .......
  .      .#.#.  .#.    .##    .#.    #####  ..##.  ...#...  #######
  .      ..#..  #..    ..#    ...    .#.#.  .#..#  ..###..  .#####.
  #      .#.#.  ###    ###    ...    .#.#.  #.##.  .#####.  ..###..
  .      #...#  ...    ...    ...    .#.#.  ##...  #######  ...#...
  .      .....  ...    ...    ...    .#..#  .###.  .......  .......
  .      .....  ...    ...    ...    .....  .....  .......  .......
  .      .....  ...    ...    ...    .....  .....  .......  .......
"""

# Bold faces of P08 where doubling every stem would close the counters.
P08_BOLD_TABLE = r"""
: M        W        m        w        \    U+00B0
  ##....## ##....## ........ ........ .##. .##.
  ###..### ##....## ........ ........ #..# #..#
  ##.##.## ##....## #######. ##....## #..# #..#
  ##.##.## ##.##.## ##.##.## ##....## .##. .##.
  ##....## ##.##.## ##.##.## ##.##.## .... ....
  ##....## ###..### ##.##.## ##.##.## .... ....
  ##....## ##....## ##.##.## .##..##. .... ....
  ........ ........ ........ ........ .... ....
  ........ ........ ........ ........ .... ....
"""

# T11: 12 rows: rows 0-8 lie above the baseline (capitals and digits fill them, the
# x-height is rows 3-8), rows 9-11 hold the descenders. Fixed pitch: every glyph is
# 7 pixels wide with an advance of 8.
T11_TABLE = r"""
: 0       1       2       3       4       5       6       7
  .#####. ...#... .#####. .#####. ....##. ####### ..####. #######
  #.....# ..##... #.....# #.....# ...#.#. #...... .#..... ......#
  #....## .#.#... ......# ......# ..#..#. #...... #...... .....#.
  #...#.# ...#... .....#. ......# .#...#. ######. #...... ....#..
  #..#..# ...#... ...##.. ..####. #....#. ......# ######. ...#...
  #.#...# ...#... ..#.... ......# ####### ......# #.....# ..#....
  ##....# ...#... .#..... ......# .....#. ......# #.....# ..#....
  #.....# ...#... #...... #.....# .....#. #.....# #.....# ..#....
  .#####. .#####. ####### .#####. .....#. .#####. .#####. ..#....
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......

: 8       9       A       B       C       D       E       F
  .#####. .#####. ...#... ######. .#####. #####.. ####### #######
  #.....# #.....# ..#.#.. #.....# #.....# #....#. #...... #......
  #.....# #.....# .#...#. #.....# #...... #.....# #...... #......
  #.....# #.....# #.....# #.....# #...... #.....# #...... #......
  .#####. .###### #.....# ######. #...... #.....# #####.. #####..
  #.....# ......# ####### #.....# #...... #.....# #...... #......
  #.....# ......# #.....# #.....# #...... #.....# #...... #......
  #.....# .....#. #.....# #.....# #.....# #....#. #...... #......
  .#####. .####.. #.....# ######. .#####. #####.. ####### #......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......

: G       H       I       J       K       L       M       N
  .#####. #.....# .#####. ..##### #.....# #...... #.....# #.....#
  #.....# #.....# ...#... ....#.. #....#. #...... ##...## ##....#
  #...... #.....# ...#... ....#.. #...#.. #...... #.#.#.# ##....#
  #...... #.....# ...#... ....#.. #..#... #...... #..#..# #.#...#
  #..#### ####### ...#... ....#.. ###.... #...... #..#..# #..#..#
  #.....# #.....# ...#... ....#.. #..#... #...... #.....# #...#.#
  #.....# #.....# ...#... #...#.. #...#.. #...... #.....# #....##
  #.....# #.....# ...#... #...#.. #....#. #...... #.....# #....##
  .#####. #.....# .#####. .###... #.....# ####### #.....# #.....#
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......

: O       P       Q       R       S       T       U       V
  .#####. ######. .#####. ######. .#####. ####### #.....# #.....#
  #.....# #.....# #.....# #.....# #.....# ...#... #.....# #.....#
  #.....# #.....# #.....# #.....# #...... ...#... #.....# #.....#
  #.....# #.....# #.....# #.....# #...... ...#... #.....# #.....#
  #.....# ######. #.....# ######. .#####. ...#... #.....# .#...#.
  #.....# #...... #.....# #...#.. ......# ...#... #.....# .#...#.
  #.....# #...... #...#.# #....#. ......# ...#... #.....# ..#.#..
  #.....# #...... #....#. #.....# #.....# ...#... #.....# ..#.#..
  .#####. #...... .####.# #.....# .#####. ...#... .#####. ...#...
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......

: W       X       Y       Z       a       b       c       d
  #.....# #.....# #.....# ####### ....... #...... ....... ......#
  #.....# #.....# #.....# ......# ....... #...... ....... ......#
  #.....# .#...#. .#...#. .....#. ....... #...... ....... ......#
  #.....# ..#.#.. ..#.#.. ....#.. .#####. ######. .#####. .######
  #..#..# ...#... ...#... ...#... ......# #.....# #.....# #.....#
  #..#..# ..#.#.. ...#... ..#.... .###### #.....# #...... #.....#
  #.#.#.# .#...#. ...#... .#..... #.....# #.....# #...... #.....#
  ##...## #.....# ...#... #...... #.....# #.....# #.....# #.....#
  #.....# #.....# ...#... ####### .###### ######. .#####. .######
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......

: e       f       g       h       i       j       k       l
  ....... ...###. ....... #...... ....... ....... #...... ..##...
  ....... ..#...# ....... #...... ...#... .....#. #...... ...#...
  ....... ..#.... ....... #...... ....... ....... #...... ...#...
  .#####. ######. .###### ######. ..##... ....##. #....#. ...#...
  #.....# ..#.... #.....# #.....# ...#... .....#. #...#.. ...#...
  ####### ..#.... #.....# #.....# ...#... .....#. ###.... ...#...
  #...... ..#.... #.....# #.....# ...#... .....#. #..#... ...#...
  #.....# ..#.... #.....# #.....# ...#... .....#. #...#.. ...#...
  .#####. ..#.... .###### #.....# .#####. .....#. #....#. .#####.
  ....... ....... ......# ....... ....... .....#. ....... .......
  ....... ....... #.....# ....... ....... #....#. ....... .......
  ....... ....... .#####. ....... ....... .####.. ....... .......

: m       n       o       p       q       r       s       t
  ....... ....... ....... ....... ....... ....... ....... ..#....
  ....... ....... ....... ....... ....... ....... ....... ..#....
  ....... ....... ....... ....... ....... ....... ....... ..#....
  ###.##. ######. .#####. ######. .###### #.####. .###### ######.
  #..#..# #.....# #.....# #.....# #.....# ##....# #...... ..#....
  #..#..# #.....# #.....# #.....# #.....# #...... .#####. ..#....
  #..#..# #.....# #.....# #.....# #.....# #...... ......# ..#....
  #..#..# #.....# #.....# #.....# #.....# #...... ......# ..#....
  #..#..# #.....# .#####. ######. .###### #...... ######. ...###.
  ....... ....... ....... #...... ......# ....... ....... .......
  ....... ....... ....... #...... ......# ....... ....... .......
  ....... ....... ....... #...... ......# ....... ....... .......

: u       v       w       x       y       z       sp      !
  ....... ....... ....... ....... ....... ....... ....... ...#...
  ....... ....... ....... ....... ....... ....... ....... ...#...
  ....... ....... ....... ....... ....... ....... ....... ...#...
  #.....# #.....# #.....# #.....# #.....# ####### ....... ...#...
  #.....# #.....# #.....# .#...#. #.....# .....#. ....... ...#...
  #.....# .#...#. #.....# ..#.#.. #.....# ....#.. ....... ...#...
  #.....# .#...#. #..#..# ...#... #.....# ...#... ....... ...#...
  #.....# ..#.#.. #.#.#.# .#...#. #.....# .##.... ....... .......
  .###### ...#... .#...#. #.....# .###### ####### ....... ...#...
  ....... ....... ....... ....... ......# ....... ....... .......
  ....... ....... ....... ....... #.....# ....... ....... .......
  ....... ....... ....... ....... .#####. ....... ....... .......

: "       #       $       %       &       '       (       )
  ..#.#.. ....... ...#... ##....# .##.... ...#... ....#.. ..#....
  ..#.#.. ..#.#.. .#####. ##....# #..#... ...#... ...#... ...#...
  ..#.#.. ..#.#.. #..#... .....#. #..#... ...#... ..#.... ....#..
  ....... ####### #..#... ....#.. .##.... ....... ..#.... ....#..
  ....... ..#.#.. .#####. ...#... .##...# ....... ..#.... ....#..
  ....... ####### ...#..# ..#.... #..#.#. ....... ..#.... ....#..
  ....... ..#.#.. ...#..# .#..... #...#.. ....... ..#.... ....#..
  ....... ..#.#.. .#####. #....## #...##. ....... ...#... ...#...
  ....... ....... ...#... #....## .###..# ....... ....#.. ..#....
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......

: *       +       ,       -       .       /       :       ;
  ....... ....... ....... ....... ....... ......# ....... .......
  ....... ....... ....... ....... ....... ......# ....... .......
  #..#..# ...#... ....... ....... ....... .....#. ....... .......
  .#.#.#. ...#... ....... ....... ....... ....#.. ...##.. ...##..
  ..###.. ...#... ....... ....... ....... ...#... ...##.. ...##..
  .#.#.#. ####### ....... .#####. ....... ..#.... ....... .......
  #..#..# ...#... ....... ....... ....... .#..... ....... .......
  ....... ...#... ...##.. ....... ...##.. #...... ...##.. ...##..
  ....... ...#... ...##.. ....... ...##.. #...... ...##.. ...##..
  ....... ....... ....#.. ....... ....... ....... ....... ....#..
  ....... ....... ...#... ....... ....... ....... ....... ...#...
  ....... ....... ....... ....... ....... ....... ....... .......

: <       =       >       ?       @       [       \       ]
  ....... ....... ....... .#####. .#####. ..####. #...... .####..
  .....#. ....... .#..... #.....# #.....# ..#.... #...... ....#..
  ....#.. ....... ..#.... ......# #..#### ..#.... .#..... ....#..
  ...#... ....... ...#... .....#. #.#...# ..#.... ..#.... ....#..
  ..#.... .#####. ....#.. ....#.. #.#...# ..#.... ...#... ....#..
  ...#... ....... ...#... ...#... #.#..## ..#.... ....#.. ....#..
  ....#.. .#####. ..#.... ...#... #..##.# ..#.... .....#. ....#..
  .....#. ....... .#..... ....... #...... ..#.... ......# ....#..
  ....... ....... ....... ...#... .###### ..####. ......# .####..
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... ....... .......

: ^       _       `       {       |       }       ~
  ...#... ....... ..#.... ....##. ...#... .##.... .......
  ..#.#.. ....... ...#... ...#... ...#... ...#... .......
  .#...#. ....... ....... ...#... ...#... ...#... .......
  ....... ....... ....... ...#... ...#... ...#... .......
  ....... ....... ....... .##.... ...#... ....##. .##...#
  ....... ....... ....... ...#... ...#... ...#... #..#..#
  ....... ....... ....... ...#... ...#... ...#... #...##.
  ....... ....... ....... ...#... ...#... ...#... .......
  ....... ....... ....... ....##. ...#... .##.... .......
  ....... ....... ....... ....... ...#... ....... .......
  ....... ####### ....... ....... ...#... ....... .......
  ....... ....... ....... ....... ....... ....... .......

: U+00B7  U+00D7  U+00B2  U+00B3  U+00B0  U+03C0  U+212F
  ....... ....... ####... ####... ..##... ....... .......
  ....... ....... ....#.. ....#.. .#..#.. ....... .......
  ....... ....... ..##... ..##... .#..#.. ....... .......
  ....... .#...#. .#..... ....#.. ..##... ####### ..####.
  ....... ..#.#.. #####.. ####... ....... .#...#. .#....#
  ...##.. ...#... ....... ....... ....... .#...#. #...##.
  ...##.. ..#.#.. ....... ....... ....... .#...#. ####...
  ....... .#...#. ....... ....... ....... .#...#. #......
  ....... ....... ....... ....... ....... .#...#. .#####.
  ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... .......
  ....... ....... ....... ....... ....... ....... .......
"""


class Face:
    def __init__(self, family, style, table, rows, above, x_height, ascent, descent, pixel_size,
                 fixed=False):
        self.family = family
        self.x_height = x_height  # pixels
        self.style = style
        self.rows = rows          # rows per glyph in the table
        self.above = above        # rows lying above the baseline
        self.ascent = ascent      # pixels
        self.descent = descent    # pixels
        self.pixel_size = pixel_size
        self.fixed = fixed
        self.glyphs = parse_table(table, rows)


def parse_table(text, rows):
    """Gives {code point: list of row strings} from a glyph table."""
    glyphs = {}
    lines = [ln for ln in text.splitlines() if ln.strip()]
    i = 0
    while i < len(lines):
        head = lines[i].split()
        if head[0] != ":":
            sys.exit(f"table line {i}: expected a block header, got {lines[i]!r}")
        names = head[1:]
        body = [ln.split() for ln in lines[i + 1:i + 1 + rows]]
        if len(body) != rows:
            sys.exit(f"block {names}: {len(body)} rows, {rows} expected")
        for r, tokens in enumerate(body):
            if len(tokens) != len(names):
                sys.exit(f"block {names}, row {r}: {len(tokens)} glyphs, {len(names)} expected")
        for g, name in enumerate(names):
            cp = 0x20 if name == "sp" else int(name[2:], 16) if name.startswith("U+") else ord(name)
            cells = [body[r][g] for r in range(rows)]
            if len({len(c) for c in cells}) != 1 or any(set(c) - {"#", "."} for c in cells):
                sys.exit(f"glyph {name!r}: ragged or unknown cells")
            if cp in glyphs:
                sys.exit(f"glyph {name!r} defined twice")
            glyphs[cp] = cells
        i += 1 + rows
    return glyphs


def emboldened(glyphs):
    """Every lit pixel also lights its right neighbour: one pixel wider, double stems."""
    out = {}
    for cp, cells in glyphs.items():
        rows = []
        for row in cells:
            wide = row + "."
            rows.append("".join("#" if wide[c] == "#" or (c > 0 and wide[c - 1] == "#") else "."
                                for c in range(len(wide))))
        out[cp] = rows
    return out


def glyph_name(cp):
    return "space" if cp == 0x20 else f"uni{cp:04X}"


def build(face, version="1.23"):
    # imported here so that tools/make_images.py can read the glyph tables without fontTools
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    upem = face.pixel_size * UNIT
    names = [".notdef"] + [glyph_name(cp) for cp in sorted(face.glyphs)]
    fb = FontBuilder(upem, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: glyph_name(cp) for cp in face.glyphs})

    def outline(cells, advance_px):
        pen = TTGlyphPen(None)
        for r, row in enumerate(cells):
            y0 = (face.above - 1 - r) * UNIT
            for c, ch in enumerate(row):
                if ch == "#":
                    x0 = c * UNIT
                    pen.moveTo((x0, y0))
                    pen.lineTo((x0, y0 + UNIT))
                    pen.lineTo((x0 + UNIT, y0 + UNIT))
                    pen.lineTo((x0 + UNIT, y0))
                    pen.closePath()
        return pen.glyph(), advance_px * UNIT

    glyphs = {}
    advances = {}
    width = max(len(c[0]) for c in face.glyphs.values())
    # .notdef: a hollow box the height of the capitals
    box = ["#" * 5 if r in (0, face.above - 1) else "#...#" if r < face.above else "....."
           for r in range(face.rows)]
    glyphs[".notdef"], advances[".notdef"] = outline(box, width + 1 if face.fixed else 6)
    for cp, cells in face.glyphs.items():
        w = len(cells[0])
        glyphs[glyph_name(cp)], advances[glyph_name(cp)] = outline(cells, width + 1 if face.fixed else w + 1)
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    metrics = {}
    for name in names:
        g = glyf[name]
        g.recalcBounds(glyf)
        # the left side bearing must equal xMin, or the ink is drawn shifted
        metrics[name] = (advances[name], g.xMin if g.numberOfContours else 0)
    fb.setupHorizontalMetrics(metrics)
    ascent, descent = face.ascent * UNIT, face.descent * UNIT
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent)
    bold = face.style == "Bold"
    fb.setupNameTable({
        "familyName": face.family,
        "styleName": face.style,
        "uniqueFontIdentifier": f"Tallix {face.family} {face.style} {version}",
        "fullName": f"{face.family} {face.style}",
        "psName": f"{face.family}-{face.style}",
        "version": f"Version {version}",
    })
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
                usWinAscent=ascent, usWinDescent=descent,
                sxHeight=face.x_height * UNIT,
                sCapHeight=face.above * UNIT,
                usWeightClass=700 if bold else 400,
                fsSelection=0x20 if bold else 0x40,
                achVendID="TLLX",
                fsType=0)
    # The access-key underline sits on the lowest pixel row, one row clear of the baseline,
    # so that an underlined "F" does not read as "E".
    fb.setupPost(isFixedPitch=1 if face.fixed else 0,
                 underlinePosition=-(face.descent * UNIT - UNIT // 2), underlineThickness=UNIT)
    fb.font["head"].macStyle = 1 if bold else 0
    # A font without any TrueType program gets FreeType's auto-hinter, which moves stems of
    # some glyphs (it reshaped U+212F). A do-nothing control program (push 0, pop) makes
    # FreeType use the TrueType hinter instead, which leaves these grid-aligned outlines alone.
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables import ttProgram
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromBytecode(b"\xb0\x00\x21")
    fb.font["prep"] = prep
    # fixed dates keep the files identical from one run to the next
    fb.font["head"].created = fb.font["head"].modified = FONT_DATE
    fb.font.recalcTimestamp = False
    return fb.font


def add_strike(font, face, ppem, ascent):
    """Adds an embedded bitmap strike holding the table's pixels unchanged for another pixel size.

    At that size FreeType draws the bitmaps instead of scaling the outlines (when antialiasing
    is off), so the glyphs stay crisp: the same drawings, with the line ascent and descent given.
    """
    import io

    descent = ppem - ascent
    order = font.getGlyphOrder()
    cells = {glyph_name(cp): rows for cp, rows in face.glyphs.items()}
    width = max(len(c[0]) for c in face.glyphs.values())
    cells[".notdef"] = ["#" * width if r in (0, face.above - 1) else "#" + "." * (width - 2) + "#"
                        if r < face.above else "." * width for r in range(face.rows)]
    advance = width + 1
    ebdt, glyph_locs = [], []
    for name in order:
        rows = cells[name]
        w = len(rows[0])
        ebdt.append(f'<ebdt_bitmap_format_6 name="{name}"><BigGlyphMetrics>'
                    f'<height value="{face.rows}"/><width value="{w}"/>'
                    f'<horiBearingX value="0"/><horiBearingY value="{face.above}"/>'
                    f'<horiAdvance value="{advance}"/><vertBearingX value="{-(w // 2)}"/>'
                    f'<vertBearingY value="0"/><vertAdvance value="{ppem}"/></BigGlyphMetrics>'
                    f'<bitwiseimagedata bitDepth="1" width="{w}" height="{face.rows}">'
                    + "".join(f'<row value="{r.replace("#", "@")}"/>' for r in rows)
                    + "</bitwiseimagedata></ebdt_bitmap_format_6>")
        glyph_locs.append(f'<glyphLoc name="{name}"/>')

    def line_metrics(direction, asc, desc):
        values = dict(ascender=asc, descender=-desc, widthMax=advance, caretSlopeNumerator=1,
                      caretSlopeDenominator=0, caretOffset=0, minOriginSB=0, minAdvanceSB=1,
                      maxBeforeBL=face.above, minAfterBL=face.above - face.rows, pad1=0, pad2=0)
        return (f'<sbitLineMetrics direction="{direction}">'
                + "".join(f'<{k} value="{v}"/>' for k, v in values.items()) + "</sbitLineMetrics>")

    last = len(order) - 1
    xml = ('<?xml version="1.0" encoding="UTF-8"?><ttFont>'
           '<EBDT><header version="2.0"/><strikedata index="0">' + "".join(ebdt) + "</strikedata></EBDT>"
           '<EBLC><header version="2.0"/><strike index="0"><bitmapSizeTable>'
           + line_metrics("hori", ascent, descent) + line_metrics("vert", ascent, descent)
           + f'<colorRef value="0"/><startGlyphIndex value="0"/><endGlyphIndex value="{last}"/>'
           f'<ppemX value="{ppem}"/><ppemY value="{ppem}"/><bitDepth value="1"/><flags value="1"/>'
           f'</bitmapSizeTable><eblc_index_sub_table_1 imageFormat="6" firstGlyphIndex="0" '
           f'lastGlyphIndex="{last}">' + "".join(glyph_locs)
           + "</eblc_index_sub_table_1></strike></EBLC></ttFont>")
    font.importXML(io.BytesIO(xml.encode()))


def resources_dir():
    """The resources directory, or the directory given after --out (used by the freshness check)."""
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        return sys.argv[2]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def main():
    out_dir = os.path.join(resources_dir(), "fonts")
    os.makedirs(out_dir, exist_ok=True)

    p08 = Face("P08", "Regular", P08_TABLE, rows=9, above=7, x_height=5, ascent=9, descent=2, pixel_size=11)
    p08_bold = Face("P08", "Bold", P08_TABLE, rows=9, above=7, x_height=5, ascent=9, descent=2, pixel_size=11)
    p08_bold.glyphs = emboldened(p08.glyphs)
    p08_bold.glyphs.update(parse_table(P08_BOLD_TABLE, 9))
    t11 = Face("T11", "Regular", T11_TABLE, rows=12, above=9, x_height=6, ascent=12, descent=4, pixel_size=16,
               fixed=True)

    for face in (p08, t11):
        missing = [chr(c) for c in range(0x20, 0x7F) if c not in face.glyphs]
        missing += [chr(c) for c in (0xB7, 0xD7, 0xB2, 0xB3, 0xB0, 0x3C0, 0x212F) if c not in face.glyphs]
        if missing:
            sys.exit(f"{face.family}: no glyph for {''.join(missing)!r}")

    from fontTools.ttLib.ttCollection import TTCollection

    collection = TTCollection()
    collection.fonts = [build(p08), build(p08_bold)]
    collection.save(os.path.join(out_dir, "P08.FON"))
    t11_font = build(t11)
    # the error box shows T11 at 15 px: the same drawings, one pixel less of line height
    add_strike(t11_font, t11, ppem=15, ascent=11)
    t11_font.save(os.path.join(out_dir, "T11.FON"))


if __name__ == "__main__":
    main()
