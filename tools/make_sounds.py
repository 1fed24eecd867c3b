#!/usr/bin/env python3
"""Synthesises the calculator's two sounds as 16-bit PCM mono WAV files.

  resources/sounds/tall_don.wav  "done": a soft rising two-note chime (E6 then A6)
  resources/sounds/tall_err.wav  "error": a soft falling two-note low tone (A4 then E4)

Both are quiet (peaks near -14 dBFS) and short (well under a quarter second of tone),
and each ends with 0.35 s of silence: an audio stream that is stopped as soon as its
source has been read would otherwise cut the tone short.

Needs only the standard library:  python3 tools/make_sounds.py
"""

import math
import os
import struct
import wave

RATE = 22050
PEAK = 0.2          # of full scale, about -14 dBFS
TAIL_SILENCE = 0.35  # seconds


def note(freq, length, attack=0.004, decay=9.0, harmonics=((1, 1.0), (2, 0.25), (3, 0.08))):
    """A bell-like note: a few harmonics under a fast attack and an exponential decay."""
    samples = []
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        # a short release so the note ends at zero instead of clicking
        env *= min(1.0, (n - i) / (0.006 * RATE))
        v = sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)
        samples.append(env * v)
    return samples


def mix(*parts):
    """Places each (start seconds, samples) into one track."""
    end = max(int(start * RATE) + len(s) for start, s in parts)
    track = [0.0] * end
    for start, s in parts:
        o = int(start * RATE)
        for i, v in enumerate(s):
            track[o + i] += v
    return track


def write(path, track):
    top = max(abs(v) for v in track)
    scale = PEAK * 32767 / top
    track = track + [0.0] * int(TAIL_SILENCE * RATE)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", round(v * scale)) for v in track))


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    # done: E6 then A6, bright and brief
    done = mix((0.0, note(1318.5, 0.09, decay=22.0)), (0.06, note(1760.0, 0.14, decay=18.0)))
    write(os.path.join(out_dir, "tall_don.wav"), done)
    # error: A4 then E4, rounder and a little longer, fewer overtones
    soft = ((1, 1.0), (2, 0.12), (3, 0.05))
    error = mix((0.0, note(440.0, 0.12, decay=12.0, harmonics=soft)),
                (0.10, note(329.6, 0.16, decay=10.0, harmonics=soft)))
    write(os.path.join(out_dir, "tall_err.wav"), error)


if __name__ == "__main__":
    main()
