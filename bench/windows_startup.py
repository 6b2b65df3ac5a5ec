#!/usr/bin/env python3
"""Start-up figures of qx.exe under Wine on Xvfb: time from starting the program to its first
painted board, as medians over several runs, from cold (no Wine server running: the server and
Wine's desktop start with the game) and from warm (the server and the desktop already up, as for
every start after the first).

usage: bench/windows_startup.py WINDOWS_BUILD [RUNS]
       (WINDOWS_BUILD: the 64-bit Windows build tree of scripts/windows.sh, build-win64)
"""
import ctypes
import os
import statistics
import subprocess
import sys
import time

# The board stands below the window's menu bar; the window's frame at (198, 117) of Wine's
# desktop, which covers the display from its top-left corner.
WINDOW_LEFT, WINDOW_TOP = 198, 117
AREA_WIDTH, AREA_HEIGHT = 240, 320

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XGetImage.restype = ctypes.c_void_p
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XGetPixel.restype = ctypes.c_ulong
xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF

BLACK, PURPLE, TEAL = 0x000000, 0x800080, 0x008080


FOUND_AT = []


def board_shown(display, root):
    """Whether the area below the window's corner holds the board: sixteen cells of 50 pixels,
    each one's face teal within its black frame but for one all purple."""
    image = xlib.XGetImage(display, root, WINDOW_LEFT, WINDOW_TOP, AREA_WIDTH, AREA_HEIGHT,
                           ALL_PLANES, ZPIXMAP)
    if not image:
        return False
    try:
        def colour(x, y):
            return xlib.XGetPixel(image, x, y) & 0xFFFFFF

        def board_at(left, top):
            faces = [colour(left + col * 50 + 3, top + row * 50 + 3)
                     for row in range(4) for col in range(4)]
            corners = [colour(left + col * 50, top + row * 50)
                       for row in range(4) for col in range(4)]
            return (faces.count(PURPLE) == 1 and faces.count(TEAL) == 15
                    and all(c in (BLACK, PURPLE) for c in corners))

        # Where the board stood last time first, so that a look takes a few milliseconds.
        places = [FOUND_AT[0]] if FOUND_AT else []
        places += [(left, top) for top in range(0, AREA_HEIGHT - 200)
                   for left in range(0, AREA_WIDTH - 200)]
        for place in places:
            if board_at(*place):
                FOUND_AT[:] = [place]
                return True
        return False
    finally:
        xlib.XDestroyImage(image)


def start_xvfb():
    display = ":96"
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while not os.path.exists("/tmp/.X11-unix/X96"):
        if time.monotonic() > deadline or server.poll() is not None:
            sys.exit("Xvfb did not start")
        time.sleep(0.05)
    return server, display


def one_start(wine, game, env, display, root, cold):
    if cold:
        subprocess.run([wine, "--stop"], env=env, check=True)
    time.sleep(0.5)
    started = time.monotonic()
    process = subprocess.Popen([wine, game], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = started + 60
    while not board_shown(display, root):
        if time.monotonic() > deadline:
            subprocess.run(["import", "-window", "root", "/tmp/startup-fail.png"], env=env)
            sys.exit("the board did not show")
        time.sleep(0.005)
    seconds = time.monotonic() - started
    # Only the game ends; Wine's server and desktop stay up.
    process.terminate()
    process.wait(timeout=30)
    time.sleep(0.3)
    return seconds * 1000


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    wine = os.path.join(build, "wine-run.sh")
    game = os.path.join(build, "qx.exe")
    server, display_name = start_xvfb()
    env = dict(os.environ, DISPLAY=display_name)
    display = xlib.XOpenDisplay(display_name.encode())
    root = xlib.XDefaultRootWindow(display)
    try:
        one_start(wine, game, env, display, root, cold=True)  # the prefix and the file cache
        for cold in (True, False):
            times = [one_start(wine, game, env, display, root, cold) for _ in range(runs)]
            print(f"{'cold' if cold else 'warm'} start to first painted board, {runs} runs: "
                  f"median {statistics.median(times):.0f} ms "
                  f"(min {min(times):.0f}, max {max(times):.0f})")
    finally:
        subprocess.run([wine, "--stop"], env=env)
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
