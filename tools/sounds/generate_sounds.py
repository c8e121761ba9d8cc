#!/usr/bin/python3
"""Generates every sound of the game into assets/sounds/ and writes its README.

    /usr/bin/python3 tools/sounds/generate_sounds.py [--out DIR]

Needs python3-numpy and oggenc (vorbis-tools). The output is deterministic: the
same script gives the same samples. Short effects are 16-bit WAV, everything
else Ogg Vorbis. Loops are built exactly one period long with their ringing
tails folded back onto the start, so they repeat without a seam."""

import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import (RATE, bell, band_noise, convolve, fade_out, fold_loop, formant_gain, frames, kalimba,
                   lowpass, marimba, midi_hz, normalise, pad, partials, percussive, place, pluck, reverb_impulse,
                   seconds, soft_attack, soft_bass, with_reverb)

ROOM = reverb_impulse(2.4, 1.9, 0.8, seed=7)
SMALL_ROOM = reverb_impulse(0.9, 0.6, 0.3, seed=11)

C_PENTA = [0, 2, 4, 7, 9]


def stereo_buffer(duration):
    # Room for every ring to die out; finish() trims the silence after it.
    return np.zeros((frames(duration + 2.0), 2))


def finish(signal, peak_db, tail_fade=0.05, mono=False):
    """Trims trailing near-silence, fades the very end to zero, sets the peak."""
    if signal.ndim == 2 and mono:
        signal = signal.mean(axis=1)
    level = np.max(np.abs(signal), axis=1) if signal.ndim == 2 else np.abs(signal)
    loud = np.nonzero(level > np.max(level) * 10 ** (-60 / 20))[0]
    end = min(len(signal), (loud[-1] + 1 if len(loud) else len(signal)) + frames(0.01))
    signal = fade_out(signal[:end], tail_fade)
    return normalise(signal, peak_db)


# ---- interface effects -------------------------------------------------------

def button_click():
    n = frames(0.06)
    t = seconds(n)
    freq = 900 + 500 * np.exp(-t / 0.006)
    knock = np.sin(2 * np.pi * np.cumsum(freq) / RATE) * percussive(n, 0.0008, 0.012)
    tick = band_noise(n, 2500, 6000, seed=1) * percussive(n, 0.0003, 0.002) * 0.35
    return finish(knock + tick, -7.0, 0.01)


def joystick_nav():
    n = frames(0.07)
    t = seconds(n)
    freq = 1750 + 200 * (1 - np.exp(-t / 0.01))
    tone = np.sin(2 * np.pi * np.cumsum(freq) / RATE) + 0.15 * np.sin(4 * np.pi * np.cumsum(freq) / RATE)
    return finish(tone * percussive(n, 0.002, 0.018), -10.0, 0.01)


def menu_sliding():
    n = frames(0.42)
    t = seconds(n)
    out = np.zeros(n)
    # Bands that peak one after another read as an upward sweep.
    for i, (lo, hi) in enumerate([(300, 900), (600, 1800), (1200, 3500), (2500, 7000)]):
        centre = 0.12 + 0.07 * i
        env = np.exp(-((t - centre) / 0.07) ** 2)
        out += band_noise(n, lo, hi, seed=20 + i) * env * (0.9 - 0.15 * i)
    return finish(out * soft_attack(n, 0.03), -9.0, 0.05)


def popup_open():
    buf = stereo_buffer(0.6)
    place(buf, marimba(midi_hz(79), 0.5), 0.0, 0.7)
    place(buf, marimba(midi_hz(84), 0.5), 0.06, 0.8)
    return finish(with_reverb(buf, 0.12, SMALL_ROOM), -6.0, 0.08, mono=True)


def score():
    buf = stereo_buffer(0.8)
    place(buf, bell(midi_hz(88), 0.7), 0.0, 0.6)
    place(buf, bell(midi_hz(95), 0.6), 0.05, 0.4)
    return finish(with_reverb(buf, 0.15, SMALL_ROOM), -6.0, 0.15, mono=True)


def arpeggio(notes, step, voice, duration, gains=None, room=None, wet=0.2, peak=-4.0, mono=True, spread=0.0):
    buf = stereo_buffer(duration)
    for i, note in enumerate(notes):
        gain = gains[i] if gains else 1.0
        pan = spread * (2 * i / max(1, len(notes) - 1) - 1)
        place(buf, voice(midi_hz(note)), i * step, gain, pan)
    out = with_reverb(buf, wet, room if room is not None else SMALL_ROOM)
    return finish(out, peak, 0.2, mono=mono)


def start_level():
    return arpeggio([72, 76, 79], 0.09, lambda f: marimba(f, 0.8), 1.0)


def level_clear():
    buf = stereo_buffer(2.0)
    for i, note in enumerate([72, 76, 79, 84]):
        place(buf, bell(midi_hz(note), 1.6), i * 0.11, 0.8, -0.3 + 0.2 * i)
    for note in (60, 64, 67):
        place(buf, pad(midi_hz(note), 1.8, attack=0.25, release=1.2, seed=note) * 0.5, 0.0)
    return finish(with_reverb(buf, 0.25, ROOM), -4.0, 0.3)


def level_fail():
    return arpeggio([67, 64, 60], 0.22, lambda f: marimba(f, 0.9, brightness=0.5), 1.3, gains=[0.9, 0.8, 0.8],
                    peak=-6.0)


def new_high_score():
    notes = [72, 74, 76, 79, 81, 84, 86, 88, 91, 93]
    return arpeggio(notes, 0.055, lambda f: bell(f, 0.9), 1.6, gains=[0.6 + 0.04 * i for i in range(10)],
                    room=ROOM, wet=0.25, mono=False, spread=0.5)


def wall_collision():
    n = frames(0.2)
    t = seconds(n)
    freq = 70 + 60 * np.exp(-t / 0.03)
    thud = np.sin(2 * np.pi * np.cumsum(freq) / RATE) * percussive(n, 0.002, 0.05)
    noise = band_noise(n, 80, 900, seed=30) * percussive(n, 0.001, 0.015) * 0.3
    return finish(thud + noise, -6.0, 0.03)


def perfect_score(root):
    return arpeggio([root, root + 4, root + 7, root + 12], 0.07, lambda f: bell(f, 1.0), 1.1,
                    gains=[0.7, 0.7, 0.8, 0.9], room=ROOM, wet=0.22)


# ---- board effects ---------------------------------------------------------

def match(low, high):
    buf = stereo_buffer(0.9)
    place(buf, kalimba(midi_hz(low), 0.8), 0.0, 0.8, -0.15)
    place(buf, bell(midi_hz(high), 0.8, brightness=0.6), 0.045, 0.55, 0.15)
    return finish(with_reverb(buf, 0.18, SMALL_ROOM), -5.0, 0.15, mono=True)


def tile_click(pitch, seed):
    n = frames(0.07)
    t = seconds(n)
    freq = pitch * (1 + 0.25 * np.exp(-t / 0.004))
    body = np.sin(2 * np.pi * np.cumsum(freq) / RATE) * percussive(n, 0.0005, 0.009)
    shell = band_noise(n, 1800, 5000, seed=seed) * percussive(n, 0.0003, 0.004) * 0.5
    return finish(body + shell, -6.0, 0.01)


def bad_click():
    buf = np.zeros(frames(0.32))
    for i, f in enumerate((233.0, 196.0)):
        tone = partials(f, 0.2, [(1, 1.0, 0.08), (3, 0.18, 0.04), (5, 0.05, 0.02)], attack=0.006)
        start = frames(0.1 * i)
        buf[start:start + len(tone)] += tone * (1.0 - 0.15 * i)
    return finish(lowpass(buf, 1500), -7.0, 0.03)


def last_tiles():
    buf = stereo_buffer(1.8)
    for i, note in enumerate([79, 81, 84, 86, 88, 91]):
        place(buf, bell(midi_hz(note), 1.2, brightness=0.7), i * 0.08, 0.45 + 0.05 * i, -0.4 + 0.16 * i)
    for note in (67, 72, 76):
        place(buf, pad(midi_hz(note), 1.6, attack=0.5, release=0.9, seed=note) * 0.6, 0.0)
    return finish(with_reverb(buf, 0.3, ROOM), -5.0, 0.3)


def no_more_moves():
    return arpeggio([69, 67, 64, 60], 0.18, lambda f: marimba(f, 0.9, brightness=0.4), 1.5,
                    gains=[0.8, 0.75, 0.7, 0.8], room=ROOM, wet=0.18, peak=-6.0)


def no_more_hint():
    return arpeggio([76, 72], 0.14, lambda f: marimba(f, 0.6, brightness=0.4), 0.8, peak=-7.0)


def after_bonus_video():
    return arpeggio([79, 84, 88, 91, 96], 0.07, lambda f: bell(f, 1.0), 1.5, gains=[0.6, 0.65, 0.7, 0.75, 0.8],
                    room=ROOM, wet=0.3, mono=False, spread=0.4)


def start_game():
    n = frames(1.2)
    t = seconds(n)
    whoosh = np.zeros(n)
    for i, (lo, hi) in enumerate([(200, 800), (500, 2000), (1200, 5000)]):
        whoosh += band_noise(n, lo, hi, seed=40 + i) * np.exp(-((t - 0.18 - 0.08 * i) / 0.1) ** 2) * 0.35
    buf = stereo_buffer(1.2)
    place(buf, whoosh, 0.0)
    place(buf, bell(midi_hz(84), 0.9), 0.32, 0.6, -0.1)
    place(buf, bell(midi_hz(91), 0.8), 0.38, 0.4, 0.1)
    return finish(with_reverb(buf, 0.2, ROOM), -5.0, 0.2, mono=True)


def win_jingle():
    beat = 0.16
    buf = stereo_buffer(3.2)
    tune = [(0, 72, 1), (1, 74, 1), (2, 76, 1), (3, 79, 2), (5, 76, 1), (6, 79, 1), (7, 81, 1), (8, 84, 6)]
    for step, note, _ in tune:
        place(buf, marimba(midi_hz(note), 1.0), step * beat, 0.8, 0.1)
        place(buf, bell(midi_hz(note + 12), 0.8, brightness=0.5), step * beat + 0.01, 0.18, -0.2)
    for note in (60, 64, 67, 72):
        place(buf, pad(midi_hz(note), 1.9, attack=0.2, release=1.2, seed=note) * 0.45, 8 * beat)
        place(buf, bell(midi_hz(note + 12), 1.8), 8 * beat, 0.3, (note - 66) / 10)
    place(buf, soft_bass(midi_hz(48), 2.0), 8 * beat, 0.6)
    return finish(with_reverb(buf, 0.25, ROOM), -3.5, 0.4)


def applause(duration, seed, claps_per_second=45):
    n = frames(duration)
    rng = np.random.default_rng(seed)
    out = np.zeros((n, 2))
    clap_len = frames(0.05)
    palette = [band_noise(clap_len, lo, lo * 2.8, seed=seed * 100 + i) for i, lo in
               enumerate(rng.uniform(700, 1800, 12))]
    env = percussive(clap_len, 0.0006, 0.009)
    count = int(duration * claps_per_second)
    for _ in range(count):
        at = rng.uniform(0, duration - 0.06)
        clap = palette[rng.integers(len(palette))] * env * rng.uniform(0.3, 1.0)
        place(out, clap, at, 1.0, rng.uniform(-0.8, 0.8))
    return out


def whistle(duration, start_hz, end_hz, seed):
    n = frames(duration)
    t = seconds(n)
    rng = np.random.default_rng(seed)
    glide = start_hz + (end_hz - start_hz) * (1 - np.exp(-t / (duration * 0.35)))
    vibrato = 1 + 0.012 * np.sin(2 * np.pi * 6.0 * t + rng.uniform(0, 6))
    tone = np.sin(2 * np.pi * np.cumsum(glide * vibrato) / RATE)
    return tone * soft_attack(n, 0.04) * np.exp(-t / (duration * 0.6)) * fade_out(np.ones(n), 0.1)


def win_cheer():
    duration = 3.0
    crowd = applause(duration, seed=5)
    t = seconds(len(crowd))
    crowd *= (soft_attack(len(crowd), 0.25) * np.exp(-np.maximum(t - 1.0, 0) / 0.9))[:, None]
    place(crowd, whistle(0.7, 1300, 2100, 1), 0.15, 0.12, -0.5)
    place(crowd, whistle(0.6, 1500, 2400, 2), 0.55, 0.10, 0.6)
    # A sparkle on top keeps it in the game's voice rather than a bare crowd.
    for i, note in enumerate([84, 88, 91, 96]):
        place(crowd, bell(midi_hz(note), 1.0, brightness=0.5), 0.05 + 0.07 * i, 0.18, -0.3 + 0.2 * i)
    return finish(with_reverb(crowd, 0.2, ROOM), -4.0, 0.3)


def ho(duration, f0_start, f0_end, seed):
    """One sung "ho": a breathy onset and a voiced vowel with /o/ formants."""
    n = frames(duration)
    t = seconds(n)
    f0 = f0_start + (f0_end - f0_start) * t / duration
    phase = 2 * np.pi * np.cumsum(f0) / RATE
    formants = [(430, 120, 1.0), (780, 160, 0.6), (2600, 300, 0.08)]
    voice = np.zeros(n)
    for k in range(1, 40):
        hz = f0 * k
        if np.max(hz) > 8000:
            break
        voice += np.sin(k * phase) * formant_gain(hz, formants) / k ** 0.5
    voiced_env = soft_attack(n, 0.06) * fade_out(np.ones(n), duration * 0.45)
    breath = band_noise(n, 300, 2500, seed=seed) * np.exp(-((t - 0.04) / 0.035) ** 2) * 0.25
    delay = frames(0.045)
    voiced = np.concatenate([np.zeros(delay), (voice * voiced_env)[:n - delay]])
    return voiced / (np.max(np.abs(voice)) + 1e-9) + breath


def sleigh_bells(duration, seed):
    n = frames(duration)
    rng = np.random.default_rng(seed)
    out = np.zeros((n, 2))
    jingle_len = frames(0.12)
    for beat in np.arange(0, duration - 0.15, 0.125):
        for _ in range(3):
            spec = [(r, rng.uniform(0.3, 1.0), 0.03) for r in (1.0, 1.47, 2.09, 2.63)]
            tone = partials(rng.uniform(3800, 5200), 0.12, spec, attack=0.001, phase_seed=int(rng.integers(1e6)))
            place(out, tone[:jingle_len], beat + rng.uniform(0, 0.02), rng.uniform(0.2, 0.5), rng.uniform(-0.6, 0.6))
    return out


def win_cheer_santa():
    buf = stereo_buffer(3.0)
    for i, (f_start, f_end) in enumerate([(118, 112), (112, 106), (106, 92)]):
        place(buf, ho(0.42 if i < 2 else 0.6, f_start, f_end, seed=60 + i), 0.1 + 0.5 * i, 0.9)
    bells = sleigh_bells(3.0, seed=9)
    t = seconds(len(bells))
    bells *= (soft_attack(len(bells), 0.1) * np.exp(-np.maximum(t - 1.8, 0) / 0.5))[:, None]
    place(buf, bells * 0.35, 0.0)
    return finish(with_reverb(buf, 0.18, ROOM), -4.0, 0.3)


def end_game_music():
    beat = 60 / 96
    buf = stereo_buffer(15.0)
    # (half-beat step, note, length in half beats)
    melody = [(0, 72, 1), (1, 76, 1), (2, 79, 2), (4, 81, 1), (5, 79, 1), (6, 76, 2),
              (8, 74, 1), (9, 76, 1), (10, 79, 1), (11, 84, 1), (12, 81, 2), (14, 79, 2),
              (16, 76, 1), (17, 79, 1), (18, 81, 2), (20, 84, 1), (21, 86, 1), (22, 88, 2), (24, 84, 8)]
    for step, note, length in melody:
        place(buf, marimba(midi_hz(note), 1.2), step * beat / 2, 0.7, 0.15)
        if length >= 2:
            place(buf, bell(midi_hz(note + 12), 1.6, brightness=0.5), step * beat / 2, 0.15, -0.3)
    # (start beat, length in beats, chord)
    chords = [(0, 4, [60, 64, 67]), (4, 4, [57, 60, 64]), (8, 2, [53, 57, 60]), (10, 2, [55, 59, 62]),
              (12, 6, [60, 64, 67, 72])]
    for i, (start, length, chord) in enumerate(chords):
        final = i == len(chords) - 1
        for note in chord:
            tone = pad(midi_hz(note), length * beat + 1.0, attack=0.5, release=2.5 if final else 1.2, seed=i * 7 + note)
            place(buf, tone * 0.4, start * beat)
        place(buf, soft_bass(midi_hz(chord[0] - 12), 3.0 if final else 2.0), start * beat, 0.5)
    return finish(with_reverb(buf, 0.3, ROOM), -3.5, 1.0)


# ---- music loops -----------------------------------------------------------

def scale_notes(root, intervals, low, high):
    return [n for n in range(low, high + 1) if (n - root) % 12 in intervals]


def melody_line(rng, scale, chords, bars, steps_per_bar, density, phrase_bars=4):
    """A calm pentatonic line: mostly steps, leaning on chord tones, resting at phrase ends."""
    notes = []
    index = len(scale) // 2
    for bar in range(bars):
        chord = chords[bar // 2 % len(chords)]
        for step in range(steps_per_bar):
            last_of_phrase = bar % phrase_bars == phrase_bars - 1 and step >= steps_per_bar // 2
            strong = step % (steps_per_bar // 2) == 0
            if last_of_phrase or rng.random() > (density * (1.6 if strong else 0.8)):
                continue
            index = int(np.clip(index + rng.choice([-2, -1, -1, 0, 1, 1, 2]), 0, len(scale) - 1))
            if strong:
                tones = [i for i, n in enumerate(scale) if n % 12 in {c % 12 for c in chord}]
                if tones:
                    index = min(tones, key=lambda i: abs(i - index))
            notes.append((bar * steps_per_bar + step, scale[index]))
    return notes


def render_loop(bpm, bars, chords, layers, seed, pad_gain=0.1, bass_gain=0.35, peak=-4.5):
    beat = 60.0 / bpm
    period = frames(bars * 4 * beat)
    buf = np.zeros((period + frames(8.0), 2))
    chord_seconds = 2 * 4 * beat
    for i in range(bars // 2):
        chord = chords[i % len(chords)]
        start = i * chord_seconds
        for note in chord:
            tone = pad(midi_hz(note), chord_seconds + 1.8, attack=1.6, release=2.6, seed=seed * 31 + i * 5 + note)
            place(buf, tone, start, pad_gain)
        root = chord[0] - 12 if chord[0] >= 52 else chord[0]
        place(buf, soft_bass(midi_hz(root), 3.0), start, bass_gain)
        place(buf, soft_bass(midi_hz(root), 3.0), start + 4 * beat, bass_gain * 0.7)
    for layer in layers:
        layer(buf, beat)
    wet = with_reverb(buf, 0.35, ROOM)
    loop = fold_loop(wet, period)
    return normalise(loop, peak)


def music_garden():
    rng = np.random.default_rng(101)
    chords = [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]]
    scale = scale_notes(60, C_PENTA, 67, 86)
    line = melody_line(rng, scale, chords, 16, 8, 0.45)

    def plucks(buf, beat):
        for step, note in line:
            place(buf, pluck(midi_hz(note), 1.8), step * beat / 2, 0.32, rng.uniform(-0.35, 0.35))

    return render_loop(72, 16, chords, [plucks], seed=1)


def music_stream():
    rng = np.random.default_rng(202)
    d_penta = [2, 4, 6, 9, 11]
    chords = [[62, 66, 69], [59, 62, 66], [55, 59, 62], [57, 61, 64]]
    arp_scale = scale_notes(62, d_penta, 62, 90)
    line = melody_line(rng, scale_notes(62, d_penta, 74, 93), chords, 16, 4, 0.28)

    def arpeggios(buf, beat):
        pattern = [0, 2, 4, 2, 5, 4, 2, 4]
        for bar in range(16):
            chord = chords[bar // 2 % len(chords)]
            tones = [n for n in arp_scale if n % 12 in {c % 12 for c in chord} and n >= chord[0]][:6]
            for step, k in enumerate(pattern):
                note = tones[k % len(tones)]
                gain = 0.22 if step % 2 == 0 else 0.16
                place(buf, marimba(midi_hz(note), 1.0, brightness=0.7), (bar * 8 + step) * beat / 2, gain,
                      -0.3 + 0.6 * (k / 5))

    def bells(buf, beat):
        for step, note in line:
            place(buf, bell(midi_hz(note), 2.0, brightness=0.5), step * beat, 0.16, rng.uniform(-0.4, 0.4))

    return render_loop(84, 16, chords, [arpeggios, bells], seed=2, pad_gain=0.07)


def music_lantern():
    rng = np.random.default_rng(303)
    a_minor_penta = [9, 0, 2, 4, 7]
    chords = [[57, 60, 64], [53, 57, 60], [55, 60, 64], [55, 59, 62], [57, 62, 65], [52, 55, 59]]
    line = melody_line(rng, scale_notes(57, a_minor_penta, 69, 88), chords, 12, 4, 0.36, phrase_bars=4)
    counter = melody_line(np.random.default_rng(304), scale_notes(57, a_minor_penta, 57, 72), chords, 12, 8, 0.2)

    def bells(buf, beat):
        for step, note in line:
            place(buf, bell(midi_hz(note), 2.4, brightness=0.6), step * beat, 0.22, rng.uniform(-0.3, 0.3))

    def kalimbas(buf, beat):
        for step, note in counter:
            place(buf, kalimba(midi_hz(note), 1.4), step * beat / 2, 0.2, rng.uniform(-0.5, 0.5))

    return render_loop(66, 12, chords, [bells, kalimbas], seed=3, pad_gain=0.09)


# ---- note player ---------------------------------------------------------

def pentatonic_note(note):
    buf = stereo_buffer(1.6)
    place(buf, kalimba(midi_hz(note), 1.5), 0.0, 1.0)
    return finish(with_reverb(buf, 0.12, SMALL_ROOM), -6.0, 0.2, mono=True)


def instrument_note():
    buf = stereo_buffer(1.4)
    place(buf, marimba(midi_hz(72), 1.3), 0.0, 1.0)
    return finish(with_reverb(buf, 0.1, SMALL_ROOM), -6.0, 0.2, mono=True)


# ---- the catalogue -------------------------------------------------------

# (file, what it is for, builder, is a loop)
SOUNDS = [
    ("button_click.wav", "`SoundFxManager.buttonClickSound`", button_click, False),
    ("joystick_nav.wav", "`SoundFxManager.joystickNavSound`", joystick_nav, False),
    ("menu_sliding.wav", "`SoundFxManager.menuSlidingSound`", menu_sliding, False),
    ("popup_open.ogg", "`SoundFxManager.popupOpenSound`", popup_open, False),
    ("score.ogg", "`SoundFxManager.scoreSound`", score, False),
    ("start_level.ogg", "`SoundFxManager.startLevelSound`", start_level, False),
    ("level_clear.ogg", "`SoundFxManager.levelClearSound`", level_clear, False),
    ("level_fail.ogg", "`SoundFxManager.levelFailSound`", level_fail, False),
    ("new_high_score.ogg", "`SoundFxManager.newHighScoreSound`", new_high_score, False),
    ("wall_collision.wav", "`SoundFxManager.wallCollisionSound`", wall_collision, False),
    ("perfect_score_1.ogg", "`SoundFxManager.perfectScoreSound`", lambda: perfect_score(72), False),
    ("perfect_score_2.ogg", "`SoundFxManager.perfectScoreSound2`", lambda: perfect_score(76), False),
    ("perfect_score_3.ogg", "`SoundFxManager.perfectScoreSound3`", lambda: perfect_score(79), False),
    ("match_1.ogg", "board `matchSounds` [0]", lambda: match(72, 79), False),
    ("match_2.ogg", "board `matchSounds` [1]", lambda: match(74, 81), False),
    ("match_3.ogg", "board `matchSounds` [2]", lambda: match(76, 84), False),
    ("match_4.ogg", "board `matchSounds` [3]", lambda: match(79, 86), False),
    ("click_1a.wav", "board `click1aSound` (first tile selected)", lambda: tile_click(1150, 50), False),
    ("click_1b.wav", "board `click1bSound` (second tile)", lambda: tile_click(960, 51), False),
    ("bad_click.wav", "board `badClickSound`", bad_click, False),
    ("last_tiles.ogg", "board `lastTilesSound`", last_tiles, False),
    ("no_more_moves.ogg", "board `noMoreMovesSound`", no_more_moves, False),
    ("win_jingle.ogg", "board `winJingle`", win_jingle, False),
    ("win_cheer.ogg", "board `winCheerSound`", win_cheer, False),
    ("win_cheer_santa.ogg", "board `winCheerSantaSound`", win_cheer_santa, False),
    ("start_game.ogg", "board `startGameSound`", start_game, False),
    ("no_more_hint.ogg", "board `noMoreHintSound`", no_more_hint, False),
    ("after_bonus_video.ogg", "board `afterBonusVideoSound`", after_bonus_video, False),
    ("end_game_music.ogg", "board `endGameMusic`", end_game_music, False),
    ("music_garden.ogg", "`MusicManager.defaultMusicAudioClip` [0] (loop, C pentatonic, 72 BPM)", music_garden, True),
    ("music_stream.ogg", "`MusicManager.defaultMusicAudioClip` [1] (loop, D pentatonic, 84 BPM)", music_stream, True),
    ("music_lantern.ogg", "`MusicManager.defaultMusicAudioClip` [2] (loop, A minor pentatonic, 66 BPM)",
     music_lantern, True),
    ("pentatonic_1.ogg", "`PentatonicMusicController.tunes` [0] (C5)", lambda: pentatonic_note(72), False),
    ("pentatonic_2.ogg", "`PentatonicMusicController.tunes` [1] (D5)", lambda: pentatonic_note(74), False),
    ("pentatonic_3.ogg", "`PentatonicMusicController.tunes` [2] (E5)", lambda: pentatonic_note(76), False),
    ("pentatonic_4.ogg", "`PentatonicMusicController.tunes` [3] (G5)", lambda: pentatonic_note(79), False),
    ("pentatonic_5.ogg", "`PentatonicMusicController.tunes` [4] (A5)", lambda: pentatonic_note(81), False),
    ("instrument_note.ogg", "the audio source of `PentatonicMusic` and `MusicTest` (marimba C5)", instrument_note,
     False),
]


def write_wav(path, signal):
    data = np.clip(np.round(signal * 32767), -32768, 32767).astype('<i2')
    channels = 1 if data.ndim == 1 else data.shape[1]
    with wave.open(path, 'wb') as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())


def write_ogg(path, signal, quality, serial):
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, 'source.wav')
        write_wav(source, signal)
        subprocess.run(['oggenc', '-Q', '-q', str(quality), '-s', str(serial), '-o', path, source], check=True)


def write_readme(out_dir):
    lines = [
        "# Sounds",
        "",
        "Every file here is synthesised by `tools/sounds/generate_sounds.py` (see",
        "`tools/sounds/README.md`); none is a recording. Do not edit them by hand: change",
        "the generator and run it again. All are 44.1 kHz; effects are mono, music and the",
        "larger fanfares stereo. Peaks stay below -1 dBFS and the music loops repeat",
        "without a seam.",
        "",
        "| File | Used for |",
        "|---|---|",
    ]
    lines += [f"| `{name}` | {use} |" for name, use, _, _ in SOUNDS]
    lines.append("")
    with open(os.path.join(out_dir, 'README.md'), 'w') as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument('--out', default=os.path.join(here, '..', '..', 'assets', 'sounds'))
    parser.add_argument('--only', nargs='*', help='generate just these files')
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for serial, (name, _, build, is_loop) in enumerate(SOUNDS, start=1000):
        if args.only and name not in args.only:
            continue
        signal = build()
        path = os.path.join(args.out, name)
        if name.endswith('.wav'):
            write_wav(path, signal)
        else:
            write_ogg(path, signal, 2 if is_loop else 4, serial)
        print(f"{name:24s} {len(signal) / RATE:6.2f} s  {os.path.getsize(path) // 1024:5d} KiB")
    write_readme(args.out)


if __name__ == '__main__':
    main()
