"""Short synthesized effects, written as WAV and encoded with ffmpeg.

Synthesis is plain Python (sines with envelopes, a little FM for bells), so
the samples are the same on every run; ffmpeg runs in bit-exact mode so the
encoded files are too.
"""

import math
import os
import struct
import subprocess
import tempfile
import wave

RATE = 22050


def _note(freq):
    """Frequency of a note name like 'C5' or 'F#4'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[freq[0]] + (1 if "#" in freq else 0) + (int(freq[-1]) - 4) * 12
    return 440.0 * 2 ** (semis / 12)


def _mix(length):
    return [0.0] * int(length * RATE)


def _add(buf, start, dur, voice, gain=1.0):
    """Mixes `voice` into `buf` from `start` for `dur` seconds, fading its last 30 ms so it ends without a click."""
    i0 = int(start * RATE)
    for i in range(int(dur * RATE)):
        if i0 + i < len(buf):
            t = i / RATE
            buf[i0 + i] += gain * voice(t, dur) * min(1.0, (dur - t) / 0.03)


def bell(freq):
    """A soft marimba-like bell: FM partials with a quick decay."""

    def v(t, dur):
        env = math.exp(-t * 7.0) * min(1.0, t * 400)
        mod = math.sin(2 * math.pi * freq * 3.5 * t) * 1.2 * math.exp(-t * 12)
        return env * (math.sin(2 * math.pi * freq * t + mod) + 0.25 * math.sin(4 * math.pi * freq * t))

    return v


def blip(f0, f1, decay=18.0):
    """A sine sweeping from f0 to f1 Hz: bubbles, clicks and bonks."""

    def v(t, dur):
        phase = 2 * math.pi * (f0 * t + (f1 - f0) * t * t / (2 * dur))
        return math.exp(-t * decay) * min(1.0, t * 600) * math.sin(phase)

    return v


def soft_square(freq, decay=9.0):
    """A rounded square wave for the error buzz."""

    def v(t, dur):
        s = sum(math.sin(2 * math.pi * freq * k * t) / k for k in (1, 3, 5))
        return math.exp(-t * decay) * min(1.0, t * 300) * s * 0.7

    return v


def arpeggio(notes, step, length, gain=0.5, tail=0.5):
    buf = _mix(length)
    for i, n in enumerate(notes):
        _add(buf, i * step, min(tail + step, length - i * step), bell(_note(n)), gain)
    return buf


def effects():
    """File name -> list of samples in [-1, 1]."""
    pop = _mix(0.4)
    _add(pop, 0.0, 0.18, blip(380, 900, 14), 0.7)
    _add(pop, 0.05, 0.35, bell(_note("E6")), 0.25)
    _add(pop, 0.1, 0.3, bell(_note("B6")), 0.18)
    error = _mix(0.36)
    _add(error, 0.0, 0.16, soft_square(220), 0.35)
    _add(error, 0.16, 0.2, soft_square(175), 0.35)
    click = _mix(0.14)
    _add(click, 0.0, 0.12, blip(1200, 1500, 30), 0.5)
    _add(click, 0.0, 0.12, bell(_note("E6")), 0.15)
    return {
        "music/elminate.mp3": pop,
        "music/find_error.ogg": error,
        "music/selection_menu.ogg": click,
        "music/easy_mode.mp3": arpeggio(["C5", "E5", "G5", "C6"], 0.09, 0.9),
        "music/normal_mode.mp3": arpeggio(["G4", "B4", "D5", "G5", "B5"], 0.08, 0.9),
        "music/hard_mode.mp3": arpeggio(["A4", "C5", "E5", "A5", "E5", "A5"], 0.07, 0.9),
        "music/music_word_0.mp3": arpeggio(["C6", "G5", "C6", "E6"], 0.07, 0.7, gain=0.45),
        "music/music_word_1.mp3": arpeggio(["D5", "F#5", "A5", "D6", "F#6"], 0.06, 0.7, gain=0.45),
        "music/music_word_2.mp3": arpeggio(["E5", "G#5", "B5", "E6"], 0.1, 0.8, gain=0.45),
    }


def _write_wav(samples, path):
    # every effect peaks at the same level so none of them jumps out
    scale = 0.75 / max(1e-9, max(abs(s) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", round(s * scale * 32767)) for s in samples))


def encode(samples, out_path):
    """Writes `samples` as MP3 or Ogg Vorbis, as the file name's extension says."""
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    # Short mono effects at 22 kHz: 32 kbit/s MP3 and Vorbis's lowest quality keep their
    # clicks and bells, at half the bytes that a first visit of the web app downloads.
    codec = ["-c:a", "libmp3lame", "-b:a", "32k", "-id3v2_version", "0"]
    if out_path.endswith(".ogg"):
        codec = ["-c:a", "libvorbis", "-q:a", "0"]
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        _write_wav(samples, wav)
        subprocess.run(
            [
                "ffmpeg",
                "-nostdin",
                "-loglevel",
                "error",
                "-y",
                "-i",
                wav,
                "-map_metadata",
                "-1",
                "-fflags",
                "+bitexact",
                "-flags:a",
                "+bitexact",
                *codec,
                out_path,
            ],
            check=True,
        )
