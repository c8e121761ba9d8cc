"""Small synthesis kit for the game's sounds: envelopes, additive instruments,
band-limited noise, a convolution reverb and loop folding. Everything is numpy
arrays of float64 at RATE; stereo is an array of shape (n, 2)."""

import sys

import numpy as np

RATE = 44100


def seconds(n):
    return np.arange(n) / RATE


def frames(duration):
    return int(round(duration * RATE))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---- envelopes -------------------------------------------------------------

def soft_attack(n, attack):
    """Raised-cosine rise over `attack` seconds, then 1."""
    env = np.ones(n)
    a = min(n, max(1, frames(attack)))
    env[:a] = 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    return env


def fade_out(signal, duration):
    """Raised-cosine fall to exactly zero over the last `duration` seconds."""
    n = min(len(signal), max(1, frames(duration)))
    ramp = 0.5 + 0.5 * np.cos(np.pi * (np.arange(n) + 1) / n)
    out = signal.copy()
    out[-n:] = (out[-n:].T * ramp).T
    return out


def percussive(n, attack, decay):
    """Soft attack, then an exponential decay with time constant `decay` seconds."""
    t = seconds(n)
    return soft_attack(n, attack) * np.exp(-np.maximum(t - attack, 0.0) / decay)


def swell(n, attack, release):
    """Pad envelope: slow rise, hold, slow fall to zero at the end."""
    env = soft_attack(n, attack)
    r = min(n, frames(release))
    env[n - r:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(r) / r)
    return env


# ---- instruments (mono, each returns its full ring including the decay) ----

def partials(freq, duration, spec, attack=0.004, phase_seed=None):
    """Additive tone. spec: list of (ratio, amplitude, decay seconds)."""
    n = frames(duration)
    t = seconds(n)
    rng = np.random.default_rng(phase_seed)
    out = np.zeros(n)
    for ratio, amp, decay in spec:
        f = freq * ratio
        if f >= RATE * 0.45:
            continue
        phase = rng.uniform(0, 2 * np.pi) if phase_seed is not None else 0.0
        out += amp * np.sin(2 * np.pi * f * t + phase) * np.exp(-t / decay)
    # End the note at silence rather than cutting off what still rings.
    return fade_out(out * soft_attack(n, attack), min(0.3 * duration, 0.25))


def marimba(freq, duration=1.2, brightness=1.0):
    return partials(freq, duration, [(1.0, 1.0, 0.45), (3.93, 0.22 * brightness, 0.12),
                                     (9.2, 0.05 * brightness, 0.04), (2.0, 0.08, 0.3)], attack=0.003)


def bell(freq, duration=2.0, brightness=1.0):
    return partials(freq, duration, [(1.0, 1.0, 0.9), (2.0, 0.35, 0.6), (2.76, 0.3 * brightness, 0.45),
                                     (5.4, 0.12 * brightness, 0.2), (8.93, 0.05 * brightness, 0.1)], attack=0.002)


def kalimba(freq, duration=1.4):
    return partials(freq, duration, [(1.0, 1.0, 0.6), (2.0, 0.12, 0.3), (5.9, 0.1, 0.08), (9.8, 0.03, 0.03)],
                    attack=0.004)


def pluck(freq, duration=1.5, softness=1.5):
    spec = [(k, 1.0 / k ** softness, 0.7 / k ** 0.6) for k in range(1, 11)]
    return partials(freq, duration, spec, attack=0.005)


def soft_bass(freq, duration=2.0):
    return partials(freq, duration, [(1.0, 1.0, 0.8), (2.0, 0.25, 0.4), (3.0, 0.06, 0.25)], attack=0.012)


def pad(freq, duration, attack=1.2, release=2.0, seed=0):
    """Warm stereo pad: three detuned voices of soft harmonics, slow vibrato."""
    n = frames(duration)
    t = seconds(n)
    rng = np.random.default_rng(seed)
    out = np.zeros((n, 2))
    for side in range(2):
        for cents in (-7.0, 0.0, 6.0):
            f = freq * 2 ** ((cents + rng.uniform(-1.5, 1.5)) / 1200)
            vibrato = 0.0015 * np.sin(2 * np.pi * rng.uniform(0.15, 0.3) * t + rng.uniform(0, 6.3))
            phase = 2 * np.pi * f * np.cumsum(1.0 + vibrato) / RATE
            for k in range(1, 7):
                if f * k > 9000:
                    break
                out[:, side] += np.sin(k * phase + rng.uniform(0, 6.3)) / k ** 2.2
    return out * swell(n, attack, release)[:, None] / 3.0


# ---- noise and filters -----------------------------------------------------

def band_noise(n, low, high, seed, tilt=0.0):
    """White noise limited to low..high Hz by a smooth spectral mask (FFT)."""
    rng = np.random.default_rng(seed)
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    width_lo = max(low * 0.25, 20.0)
    width_hi = max(high * 0.25, 20.0)
    mask = 1.0 / (1.0 + np.exp(-(f - low) / width_lo)) * 1.0 / (1.0 + np.exp((f - high) / width_hi))
    if tilt:
        mask *= (np.maximum(f, 20.0) / 1000.0) ** tilt
    out = np.fft.irfft(spectrum * mask, n)
    return out / (np.max(np.abs(out)) + 1e-12)


def lowpass(signal, cutoff):
    """Gentle low-pass by spectral roll-off (zero phase)."""
    n = len(signal)
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    mask = 1.0 / np.sqrt(1.0 + (f / cutoff) ** 4)
    return np.fft.irfft(np.fft.rfft(signal, axis=0) * (mask[:, None] if signal.ndim == 2 else mask), n, axis=0)


def formant_gain(freq, formants):
    g = np.zeros_like(freq)
    for centre, bandwidth, amp in formants:
        g += amp / (1.0 + ((freq - centre) / (bandwidth / 2)) ** 2)
    return g


# ---- space -----------------------------------------------------------------

def reverb_impulse(length=2.4, decay_low=1.8, decay_high=0.7, seed=7):
    """Stereo impulse response: decorrelated noise, high frequencies dying sooner."""
    n = frames(length)
    t = seconds(n)
    out = np.zeros((n, 2))
    bands = [(20, 600, decay_low), (600, 3000, (decay_low + decay_high) / 2), (3000, 12000, decay_high)]
    for side in range(2):
        for i, (lo, hi, rt60) in enumerate(bands):
            out[:, side] += band_noise(n, lo, hi, seed * 10 + side * 3 + i) * np.exp(-6.9 * t / rt60)
    out *= soft_attack(n, 0.012)[:, None]
    predelay = frames(0.018)
    out = np.vstack([np.zeros((predelay, 2)), out])
    return out / np.sqrt(np.sum(out ** 2) / 2)


def convolve(signal, impulse):
    """FFT convolution of a mono or stereo signal with a stereo impulse; stereo result."""
    if signal.ndim == 1:
        signal = np.stack([signal, signal], axis=1)
    n = len(signal) + len(impulse) - 1
    size = 1 << (n - 1).bit_length()
    wet = np.fft.irfft(np.fft.rfft(signal, size, axis=0) * np.fft.rfft(impulse, size, axis=0), size, axis=0)
    return wet[:n]


def with_reverb(signal, amount, impulse):
    if signal.ndim == 1:
        signal = np.stack([signal, signal], axis=1)
    wet = convolve(signal, impulse)
    out = wet * amount
    out[:len(signal)] += signal
    return out


def fold_loop(signal, period):
    """Adds everything past `period` back onto the start, repeatedly, so the
    result repeats seamlessly: what rings past the seam sounds again at the top."""
    out = np.zeros((period,) + signal.shape[1:])
    for start in range(0, len(signal), period):
        chunk = signal[start:start + period]
        out[:len(chunk)] += chunk
    return out


# ---- placement and levels --------------------------------------------------

def place(buffer, sound, at_seconds, gain=1.0, pan=0.0):
    """Mixes `sound` into the stereo `buffer` at a time, with an equal-power pan -1..1."""
    start = frames(at_seconds)
    if sound.ndim == 1:
        left = np.cos((pan + 1) * np.pi / 4) * np.sqrt(2)
        right = np.sin((pan + 1) * np.pi / 4) * np.sqrt(2)
        sound = np.stack([sound * left, sound * right], axis=1)
    end = min(len(buffer), start + len(sound))
    if end - start < len(sound):
        print(f"warning: a sound placed at {at_seconds:.2f} s runs past the buffer; faded at the cut", file=sys.stderr)
        sound = fade_out(sound[:max(end - start, 0)], 0.01) if end > start else sound[:0]
    if end > start:
        buffer[start:end] += sound[:end - start] * gain
    return buffer


def normalise(signal, peak_db):
    peak = np.max(np.abs(signal))
    if peak <= 0:
        return signal
    return signal * (10 ** (peak_db / 20.0) / peak)
