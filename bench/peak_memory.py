#!/usr/bin/env python3
"""Peak resident memory of the game under random taps, drawn every frame as a window draws.

Plays the same random script (taps, short drags, Back) for a short and a long run on a fresh
data folder each and prints both peaks and their difference: memory that grows with play shows
as a long run that ends far above the short one. Usage:

    bench/peak_memory.py [--game build-release/app/quorvane] [--seed 12] [--frames 5000,20000]
"""
import argparse
import random
import re
import subprocess
import sys
import tempfile
from pathlib import Path


def script(seed, frames):
    rng = random.Random(seed)
    lines = ["# random taps, seed %d" % seed]
    f = 200
    while f < frames - 15:
        x, y = rng.uniform(0, 540), rng.uniform(0, 960)
        r = rng.random()
        if r < 0.05:
            lines.append("%d key Escape" % f)
        elif r < 0.35:
            x2, y2 = rng.uniform(0, 540), rng.uniform(0, 960)
            lines.append("%d down %.1f %.1f" % (f, x, y))
            for k in range(1, 11):
                lines.append("%d move %.1f %.1f" % (f + k, x + (x2 - x) * k / 10, y + (y2 - y) * k / 10))
            lines.append("%d up %.1f %.1f" % (f + 12, x2, y2))
            f += 12
        else:
            lines.append("%d down %.1f %.1f" % (f, x, y))
            lines.append("%d up %.1f %.1f" % (f + 1, x, y))
        f += rng.randint(8, 30)
    return "\n".join(lines) + "\n"


def peak(game, seed, frames, input_file):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([game, "--headless", "--data-dir", data, "--frame-time", "0.02", "--seed", str(seed),
                              "--frames", str(frames), "--input", input_file, "--draw-every-frame", "--stats"],
                             capture_output=True, text=True)
    found = re.search(r"peak resident memory ([0-9.]+) MiB", run.stdout)
    if run.returncode != 0 or not found:
        sys.exit("%s stopped with status %d:\n%s" % (game, run.returncode, run.stderr[-2000:]))
    return float(found.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(Path(__file__).resolve().parent.parent / "build-release/app/quorvane"))
    parser.add_argument("--seed", type=int, default=12)
    parser.add_argument("--frames", default="5000,20000")
    args = parser.parse_args()
    counts = [int(n) for n in args.frames.split(",")]
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
        f.write(script(args.seed, max(counts)))
        f.flush()
        peaks = [peak(args.game, args.seed, n, f.name) for n in counts]
    for n, p in zip(counts, peaks):
        print("%6d frames  peak resident memory %.1f MiB" % (n, p))
    print("growth %.1f MiB" % (peaks[-1] - peaks[0]))


if __name__ == "__main__":
    main()
