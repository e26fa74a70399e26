"""The sound effects, synthesized as 16-bit mono PCM WAV files."""

import io
import math
import struct
import wave

from noise import Noise

RATE = 22050
BRIGHT = ((1, 1.0), (2, 0.38), (3, 0.2), (4, 0.1), (5, 0.05))
MELLOW = ((1, 1.0), (2, 0.18), (3, 0.05))
BELL = ((1, 1.0), (2, 0.32), (3, 0.12), (5.4, 0.05))


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add_tone(buffer, start, length, frequency, decay, partials=MELLOW, glide_to=None, attack=0.004, level=1.0):
    """A tone dying away exponentially (time constant decay s), optionally gliding in pitch.

    Partials near or above the Nyquist frequency are left out, and the last
    10 ms fade out so that a note never ends with a click.
    """
    first = int(start * RATE)
    count = min(int(length * RATE), len(buffer) - first)
    release = 0.01 * RATE
    top = max(frequency, glide_to or frequency)
    audible = [(k, w) for k, w in partials if k * top < 0.45 * RATE]
    phase = 0.0
    for n in range(count):
        t = n / RATE
        f = frequency if glide_to is None else frequency * (glide_to / frequency) ** (t / length)
        phase += 2 * math.pi * f / RATE
        envelope = min(1.0, t / attack, (count - n) / release) * math.exp(-t / decay)
        buffer[first + n] += level * envelope * sum(w * math.sin(k * phase) for k, w in audible)


def add_noise(buffer, start, length, decay, smoothing, level, seed):
    """A burst of low-passed noise; smoothing near 1 makes it duller."""
    noise = Noise(seed)
    first = int(start * RATE)
    value = 0.0
    for n in range(min(int(length * RATE), len(buffer) - first)):
        value = smoothing * value + (1 - smoothing) * noise.uniform(-1, 1)
        buffer[first + n] += level * value * math.exp(-n / RATE / decay)


def finish(buffer, peak):
    """Scales to the given peak and fades both ends to avoid clicks."""
    scale = peak / max(abs(v) for v in buffer)
    fade_in, fade_out = int(0.002 * RATE), int(0.01 * RATE)
    out = []
    for n, v in enumerate(buffer):
        gain = min(1.0, n / fade_in, (len(buffer) - 1 - n) / fade_out)
        out.append(v * scale * gain)
    return out


def arpeggio(buffer, notes, step, length, decay, partials):
    for n, midi in enumerate(notes):
        add_tone(buffer, n * step, length, note(midi), decay, partials)


def sound_move():
    buffer = silence(0.05)
    add_tone(buffer, 0, 0.05, 2100, 0.006, MELLOW)
    add_tone(buffer, 0, 0.05, 1050, 0.012, MELLOW, level=0.6)
    add_noise(buffer, 0, 0.02, 0.003, 0.5, 0.4, 11)
    return finish(buffer, 0.3)


def sound_rotate():
    buffer = silence(0.1)
    add_tone(buffer, 0, 0.1, 660, 0.05, ((1, 1.0), (2, 0.25)), glide_to=1480)
    return finish(buffer, 0.35)


def sound_notice():
    buffer = silence(0.34)
    add_tone(buffer, 0, 0.2, note(86), 0.07, BELL)
    add_tone(buffer, 0.1, 0.24, note(91), 0.09, BELL)
    return finish(buffer, 0.45)


def sound_drop():
    buffer = silence(0.24)
    add_tone(buffer, 0, 0.24, 150, 0.07, ((1, 1.0), (2, 0.3)), glide_to=46, attack=0.002)
    add_noise(buffer, 0, 0.06, 0.012, 0.85, 1.2, 23)
    return finish(buffer, 0.75)


def sound_match():
    buffer = silence(0.5)
    arpeggio(buffer, (79, 83, 86), 0.05, 0.16, 0.07, BELL)
    for midi in (91, 95, 98):
        add_tone(buffer, 0.15, 0.35, note(midi), 0.12, BELL, level=0.55)
    return finish(buffer, 0.5)


def sound_win():
    buffer = silence(1.15)
    arpeggio(buffer, (72, 76, 79, 84, 88), 0.09, 0.3, 0.12, BRIGHT)
    for midi in (84, 88, 91, 96):
        add_tone(buffer, 0.45, 0.7, note(midi), 0.3, BRIGHT, level=0.5)
    return finish(buffer, 0.6)


def sound_lose():
    buffer = silence(0.6)
    add_tone(buffer, 0, 0.2, note(76), 0.1, MELLOW)
    add_tone(buffer, 0.16, 0.2, note(72), 0.1, MELLOW)
    add_tone(buffer, 0.32, 0.28, note(69), 0.14, MELLOW, glide_to=note(69) * 0.97)
    return finish(buffer, 0.5)


def sound_draw():
    buffer = silence(0.45)
    add_tone(buffer, 0, 0.22, note(79), 0.09, ((1, 1.0), (3, 0.15)))
    add_tone(buffer, 0.18, 0.27, note(72), 0.11, ((1, 1.0), (3, 0.15)))
    return finish(buffer, 0.5)


def encode_wav(samples):
    """16-bit mono PCM WAV bytes."""
    data = io.BytesIO()
    with wave.open(data, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack(f"<{len(samples)}h", *(round(v * 32767) for v in samples)))
    return data.getvalue()


SOUNDS = {
    "move.wav": sound_move,
    "rotate.wav": sound_rotate,
    "notice.wav": sound_notice,
    "drop.wav": sound_drop,
    "match.wav": sound_match,
    "win.wav": sound_win,
    "lose.wav": sound_lose,
    "draw.wav": sound_draw,
}
