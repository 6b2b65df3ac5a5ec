#!/usr/bin/env python3
"""Start-up figures of qx under Xvfb: time from starting the program to its first painted
frame, and peak resident memory, as medians over several runs.

usage: bench/startup.py BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import time


def start_xvfb():
    display = ":97"
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while not os.path.exists("/tmp/.X11-unix/X97"):
        if time.monotonic() > deadline or server.poll() is not None:
            sys.exit("Xvfb did not start")
        time.sleep(0.05)
    return server, display


def probe_once(probe, env):
    # A start right on the heels of the previous run's exit competes with its teardown (and the
    # X server's clean-up after it) and reads some 40 ms slower than a start from rest.
    time.sleep(0.5)
    started = time.monotonic()
    result = subprocess.run([probe], env=env, capture_output=True, text=True, timeout=30, check=True)
    figures = dict(line.split() for line in result.stdout.splitlines() if line.strip())
    return float(figures["first_frame"]) - started, int(figures["peak_rss_kib"])


def game_peak_rss(game, env):
    """Peak RSS of the real game once its window is on the screen."""
    process = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Сдвигуны$"],
                       env=env, capture_output=True, timeout=20, check=True)
        time.sleep(0.5)
        with open(f"/proc/{process.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    finally:
        process.kill()
        process.wait()
    return -1


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    probe = os.path.join(build, "bench", "qx_startup_probe")
    game = os.path.join(build, "qx")
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        probe_once(probe, env)  # warm the file cache
        times, peaks = [], []
        for _ in range(runs):
            seconds, peak = probe_once(probe, env)
            times.append(seconds * 1000)
            peaks.append(peak / 1024)
        print(f"runs: {runs}")
        print(f"start to first frame: median {statistics.median(times):.1f} ms "
              f"(min {min(times):.1f}, max {max(times):.1f})")
        print(f"peak RSS at first frame + 300 ms: median {statistics.median(peaks):.1f} MiB")
        if shutil.which("xdotool"):
            print(f"peak RSS of qx with its window shown: {game_peak_rss(game, env) / 1024:.1f} MiB")
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
