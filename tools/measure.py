#!/usr/bin/env python3
"""How light the game is on a player's machine, measured from outside.

Starts an Xvfb display, launches the game in a window on it, and watches the
screen the way a player would (polling the root window's pixels) and the
process the way `top` would (/proc). Prints:

  first frame   launch -> the first picture that is not black
  title         launch -> the title menu settled (consent already answered)
  board         launch -> the first tiles drawn on --level N
  idle CPU      % of one core over --idle seconds on a settled board, and
                how many frames were presented meanwhile
  VmHWM         peak resident memory on the board (window), RssAnon, and
                the peak of a headless run of the same board
  frame work    median / p99 of the frame loop's work (events, step, draw,
                present) while the board plays itself (--autoplay)

Every figure but frame work is taken --runs times; medians are printed with
the spread. Frame work comes from the loop's own log (MAHJONG_FRAME_LOG).

  tools/measure.py [--binary build/default/app/mahjong] [--display 56]
                   [--runs 3] [--idle 20] [--level 22] [--only first,title,...]
                   [--drawing auto|gpu|software]

--drawing is passed to the game: who draws the window (auto picks software on
a machine without a GPU, as under Xvfb here; gpu measures OpenGL on llvmpipe).

Needs Xvfb and libX11 (read through ctypes; no Python packages).
"""
import argparse
import ctypes
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1400, 1000          # the game's window size
SCREEN_W, SCREEN_H = 1600, 1200     # the Xvfb screen around it
SAMPLE_STEP = 53                    # every 53rd pixel is compared (odd, so rows do not alias)


class Screen:
    """Reads the root window of an X display through Xlib."""

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(Screen.XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage = None  # a macro in Xlib; XFree the parts instead
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open X display " + display)
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def samples(self):
        """Every SAMPLE_STEP-th pixel of the screen as bytes (B, G, R of each)."""
        img = self.x.XGetImage(self.dpy, self.root, 0, 0, SCREEN_W, SCREEN_H, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return b""
        im = img.contents
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        self.x.XFree(ctypes.c_void_p(im.data))
        self.x.XFree(img)
        step = 4 * SAMPLE_STEP
        return raw[0::step] + raw[1::step] + raw[2::step]


def differing(a, b, threshold=24):
    """Fraction of samples that differ by more than `threshold`."""
    if len(a) != len(b) or not a:
        return 1.0
    n = sum(1 for x, y in zip(a, b) if abs(x - y) > threshold)
    return n / len(a)


def is_black(s):
    return max(s, default=0) <= 8


class Game:
    """One launch of the game in a fresh data folder."""

    def __init__(self, args, extra, consent_answered=True, env_extra=None, stderr=subprocess.DEVNULL):
        self.data = tempfile.mkdtemp(prefix="mahjong-measure-")
        if consent_answered:
            with open(os.path.join(self.data, "prefs.json"), "w") as f:
                json.dump({"format": 1, "entries": {"GDPR_npa": {"type": "string", "value": "0"}}}, f)
        env = dict(os.environ, DISPLAY=args.display_name)
        env.update(env_extra or {})
        cmd = [args.binary, "--data-dir", self.data, "--size", f"{WIDTH}x{HEIGHT}", "--seed", "7",
               "--drawing", args.drawing] + extra
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=stderr)

    def since(self):
        return time.monotonic() - self.t0

    def cpu_seconds(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def status(self, key):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1]) / 1024.0  # MiB
        return float("nan")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)  # SDL turns it into a quit: the loop ends cleanly
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def watch(screen, game, seconds):
    """(time since launch, samples) pairs, as fast as the screen can be read."""
    frames = []
    while game.since() < seconds and game.proc.poll() is None:
        frames.append((game.since(), screen.samples()))
    return frames


def first_non_black(frames):
    return next(((t, s) for t, s in frames if not is_black(s)), (None, None))


def measure_start(args, screen, extra, settle):
    """Launch -> first frame, and launch -> the picture reaching its settled
    state (`settle` seconds later it is taken as the reference)."""
    game = Game(args, extra)
    try:
        frames = watch(screen, game, settle)
    finally:
        game.stop()
    t_first, _ = first_non_black(frames)
    if t_first is None:
        return None, None
    final = frames[-1][1]
    # The first moment from which the screen is within 1 % of the settled picture.
    t_settled = None
    for t, s in reversed(frames):
        if differing(s, final) > 0.01:
            break
        t_settled = t
    return t_first, t_settled


def measure_board(args, screen):
    """Launch -> the first tiles: the first picture that differs from the game
    screen's first one by more than 0.5 %; and the waits the build and the deal
    take by design, from the game's debug log ("board ready; ... waited N s")."""
    log = tempfile.TemporaryFile()
    game = Game(args, ["--level", str(args.level)], env_extra={"MAHJONG_DEBUG": "1"}, stderr=log)
    try:
        frames = watch(screen, game, 6.0)
    finally:
        game.stop()
    log.seek(0)
    waits = None
    for line in log.read().decode(errors="replace").splitlines():
        if "board ready;" in line:
            waits = float(line.split("waited")[1].split()[0])
    t_first, first = first_non_black(frames)
    if t_first is None:
        return None, waits
    for t, s in frames:
        if t > t_first and differing(s, first) > 0.005:
            return t, waits
    return None, waits


def measure_idle(args, frame_log):
    """CPU over args.idle seconds on a settled board, presents meanwhile, memory."""
    game = Game(args, ["--level", str(args.level)], env_extra={"MAHJONG_FRAME_LOG": frame_log})
    try:
        time.sleep(args.settle)
        c0, w0 = game.cpu_seconds(), time.monotonic()
        time.sleep(args.idle)
        c1, w1 = game.cpu_seconds(), time.monotonic()
        hwm, anon = game.status("VmHWM"), game.status("RssAnon")
    finally:
        game.stop()
    presents = 0
    if os.path.exists(frame_log):
        with open(frame_log) as f:
            for line in f:
                start, _, drew = line.split()
                if w0 <= float(start) < w1 and drew == "1":
                    presents += 1
        os.remove(frame_log)
    return 100.0 * (c1 - c0) / (w1 - w0), presents / (w1 - w0), hwm, anon


def measure_headless_peak(args):
    """VmHWM of a headless run, polled from /proc until it ends (rusage would
    count this script's own peak, which a forked child inherits)."""
    data = tempfile.mkdtemp(prefix="mahjong-measure-")
    proc = subprocess.Popen([args.binary, "--headless", "--data-dir", data, "--level", str(args.level), "--frames",
                             "600", "--seed", "7"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0.0
    while proc.poll() is None:
        try:
            with open(f"/proc/{proc.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]) / 1024.0)
        except OSError:
            pass
        time.sleep(0.01)
    shutil.rmtree(data, ignore_errors=True)
    return peak


def measure_frame_work(args, frame_log):
    """Frame work while the board plays itself, from the first drawn frame
    after the deal (args.settle s) to the end of the run."""
    game = Game(args, ["--level", str(args.level), "--autoplay"], env_extra={"MAHJONG_FRAME_LOG": frame_log})
    try:
        deadline = args.settle + args.match_seconds
        while game.since() < deadline and game.proc.poll() is None:
            time.sleep(0.2)
        t_from = game.t0 + args.settle
    finally:
        game.stop()
    work = []
    if os.path.exists(frame_log):
        with open(frame_log) as f:
            for line in f:
                start, w, drew = line.split()
                if float(start) >= t_from and drew == "1":
                    work.append(float(w) * 1000.0)
        os.remove(frame_log)
    if not work:
        return None
    work.sort()
    return statistics.median(work), work[min(len(work) - 1, int(0.99 * len(work)))], len(work)


def summary(values, unit, fmt="{:.3f}"):
    vals = [v for v in values if v is not None and v == v]
    if not vals:
        return "n/a"
    med = statistics.median(vals)
    spread = " ".join(fmt.format(v) for v in vals)
    return f"{fmt.format(med)} {unit}  (runs: {spread})"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap.add_argument("--binary", default=os.path.join(root, "build/default/app/mahjong"))
    ap.add_argument("--display", type=int, default=56)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--idle", type=float, default=20.0, help="seconds of idle CPU sampling")
    ap.add_argument("--settle", type=float, default=10.0, help="seconds from launch until the board stands still")
    ap.add_argument("--match-seconds", type=float, default=25.0, help="seconds of autoplay sampled for frame work")
    ap.add_argument("--level", type=int, default=22)
    ap.add_argument("--only", default="first,title,board,idle,memory,frames")
    ap.add_argument("--drawing", default="auto", choices=["auto", "gpu", "software"])
    args = ap.parse_args()
    args.display_name = f":{args.display}"
    only = set(args.only.split(","))

    xvfb = subprocess.Popen(["Xvfb", args.display_name, "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-br",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{args.display}"):
                break
            time.sleep(0.05)
        screen = Screen(args.display_name)
        load = os.getloadavg()
        print(f"machine: {os.cpu_count()} cores, load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}")
        print(f"binary:  {args.binary} (--drawing {args.drawing})")
        if only & {"first", "title"}:
            firsts, titles = [], []
            for _ in range(args.runs):
                f, t = measure_start(args, screen, [], 5.0)
                firsts.append(f)
                titles.append(t)
            print("launch -> first frame:   " + summary(firsts, "s"))
            print("launch -> title menu:    " + summary(titles, "s"))
        if "board" in only:
            boards = [measure_board(args, screen) for _ in range(args.runs)]
            print(f"launch -> board (L{args.level}):  " + summary([b[0] for b in boards], "s"))
            # What the wait costs beyond the build's and the deal's own waits.
            beyond = [b[0] - b[1] for b in boards if b[0] is not None and b[1] is not None]
            waits = [b[1] for b in boards if b[1] is not None]
            print(f"  less the waits by design ({summary(waits, 's')}):")
            print(f"                         " + summary(beyond, "s"))
        log = os.path.join(tempfile.gettempdir(), f"mahjong-frames-{os.getpid()}.txt")
        if only & {"idle", "memory"}:
            runs = [measure_idle(args, log) for _ in range(args.runs)]
            print(f"idle CPU on the board:   " + summary([r[0] for r in runs], "% of a core", "{:.2f}"))
            print(f"presents while idle:     " + summary([r[1] for r in runs], "per second", "{:.2f}"))
            print(f"VmHWM on the board:      " + summary([r[2] for r in runs], "MiB", "{:.1f}"))
            print(f"RssAnon on the board:    " + summary([r[3] for r in runs], "MiB", "{:.1f}"))
        if "memory" in only:
            peaks = [measure_headless_peak(args) for _ in range(1)]
            print(f"VmHWM headless:          " + summary(peaks, "MiB", "{:.1f}"))
        if "frames" in only:
            fw = measure_frame_work(args, log)
            if fw:
                print(f"frame work in a match:   median {fw[0]:.2f} ms, p99 {fw[1]:.2f} ms over {fw[2]} drawn frames")
            else:
                print("frame work in a match:   n/a (no frame log)")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
