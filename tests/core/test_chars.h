// The engine's characters beyond ASCII as the tests write them: engine bytes, and UTF-8 for what a
// terminal types and reads. Macros, so that they join the literals around them.
#pragma once

#define DOT "\xB7"     // implicit multiplication, shown and typed
#define TIMES "\xD7"
#define DEG "\xB0"
#define PI "\xB6"
#define SQUARE "\xB2"
#define CUBE "\xB3"
#define E_CONST "\xE9"

#define U8_DOT "\xC2\xB7"
#define U8_TIMES "\xC3\x97"
#define U8_DEG "\xC2\xB0"
#define U8_PI "\xCF\x80"
#define U8_SQUARE "\xC2\xB2"
#define U8_E_CONST "\xE2\x84\xAF"
