#!/usr/bin/env python3
"""The first run of qx-solve on a board size, as a script sees it: from an empty cache, the time
to the answer (its first byte on standard output), the time until the command returns (the
caller gets control back), and the time until the tables it left to a build in the background
are built (this process takes that build over when the command ends, as a child subreaper, and
waits for it), with the CPU time of the command and of the build; then a second run on another
game, on the same cache once that build has ended: its time, and whether it wrote a table. Each
program given is run in turn on the same games, each first run on a cache of its own.

With --waiting, a run that needs the full 4x4 tables while that build goes on instead: the
first run on an empty cache returns, and at once a run on a terminal (a pseudo-terminal here) on
an 80-move position, which the quick tables leave, waits for them; its status lines are printed
with their times, then its answer, and the end of the build.

usage: bench/first_runs.py QX_SOLVE... [--runs N] [--sizes 4x4,3x5,2x8]
       bench/first_runs.py --waiting QX_SOLVE
"""
import ctypes
import fcntl
import os
import random
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

PR_SET_CHILD_SUBREAPER = 36


def solvable(cols, rows, cells):
    tiles = [tile for tile in cells if tile]
    inversions = sum(1 for i in range(len(tiles)) for j in range(i + 1, len(tiles))
                     if tiles[i] > tiles[j])
    if cols % 2 == 1:
        return inversions % 2 == 0
    empty_row_from_bottom = rows - cells.index(0) // cols
    return (inversions + empty_row_from_bottom) % 2 == 1


def save_cells(path, cols, rows, cells):
    """A position saved as the game saves it."""
    with open(path, "wb") as file:
        file.write(bytes([4]) + struct.pack("<3i", cols, rows, 0) +
                   struct.pack("<%di" % len(cells), *cells))


def save_game(path, cols, rows, seed):
    """A uniformly random solvable position, saved as the game saves it."""
    generator = random.Random(seed)
    while True:
        cells = list(range(cols * rows))
        generator.shuffle(cells)
        if solvable(cols, rows, cells):
            break
    save_cells(path, cols, rows, cells)


def cpu_of(usage):
    return usage.ru_utime + usage.ru_stime


def first_run(program, game, cache):
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    started = time.monotonic()
    process = subprocess.Popen([program, game], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    answer = None
    out = b""
    while True:
        ready, _, _ = select.select([process.stdout], [], [], 0.5)
        if ready:
            chunk = os.read(process.stdout.fileno(), 65536)
            if not chunk:
                break
            if answer is None:
                answer = time.monotonic() - started
            out += chunk
    _, status, usage = os.wait4(process.pid, 0)
    returned = time.monotonic() - started
    built = returned
    build_cpu = 0.0
    builds = 0
    while True:
        try:
            _, _, later = os.wait4(-1, 0)
        except ChildProcessError:
            break
        builds += 1
        built = time.monotonic() - started
        build_cpu += cpu_of(later)
    return {"answer": answer, "returned": returned, "built": built, "cpu": cpu_of(usage),
            "build_cpu": build_cpu, "builds": builds, "status": os.waitstatus_to_exitcode(status),
            "moves": out.split(b"\n")[0].decode().split("/")[-1]}


def tables_in(cache):
    """The table files of the cache, with their times of change."""
    folder = os.path.join(cache, "qx")
    if not os.path.isdir(folder):
        return {}
    return {name: os.stat(os.path.join(folder, name)).st_mtime_ns
            for name in os.listdir(folder) if name.endswith(".tbl")}


# An 80-move 4x4 position, row by row, 0 the empty cell.
HARDEST_4X4 = [0, 12, 9, 13, 15, 11, 10, 14, 3, 7, 2, 5, 4, 8, 6, 1]


def waiting_run(program, folder):
    """A first 4x4 run, then a run that waits for the tables it left to the background."""
    cache = tempfile.mkdtemp(dir=folder)
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    first = os.path.join(folder, "first.qx")
    save_game(first, 4, 4, 4040)
    hardest = os.path.join(folder, "hardest.qx")
    save_cells(hardest, 4, 4, HARDEST_4X4)
    started = time.monotonic()
    subprocess.run([program, first], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    print("first run returned after %.2f s" % (time.monotonic() - started), flush=True)
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    waited = time.monotonic()
    process = subprocess.Popen([program, hardest], env=env, stdin=slave, stdout=slave,
                               stderr=slave, start_new_session=True)
    os.close(slave)
    pending = b""
    shown = None
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.replace(b"\r", b"\n").split(b"\n")
        for line in lines:
            text = line.decode(errors="replace").strip()
            if text and text != shown:
                shown = text
                print("  %6.2f s  %s" % (time.monotonic() - waited, text), flush=True)
    os.close(master)
    process.wait()
    print("waiting run ended after %.2f s, status %d" %
          (time.monotonic() - waited, process.returncode), flush=True)
    while True:
        try:
            os.wait4(-1, 0)
        except ChildProcessError:
            break
    print("build in the background ended %.2f s after the first run started" %
          (time.monotonic() - started), flush=True)


def main():
    args = sys.argv[1:]
    runs = 1
    waiting = False
    sizes = ["4x4", "3x5", "2x8"]
    programs = []
    while args:
        arg = args.pop(0)
        if arg == "--runs":
            runs = int(args.pop(0))
        elif arg == "--sizes":
            sizes = args.pop(0).split(",")
        elif arg == "--waiting":
            waiting = True
        else:
            programs.append(os.path.abspath(arg))
    if not programs:
        sys.exit(__doc__)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("cannot take over the builds in the background")
    with tempfile.TemporaryDirectory(prefix="qx-first-runs-") as folder:
        if waiting:
            for program in programs:
                waiting_run(program, folder)
            return
        for size in sizes:
            cols, rows = (int(side) for side in size.split("x"))
            for run in range(runs):
                game = os.path.join(folder, "%s-%d.qx" % (size, run))
                save_game(game, cols, rows, 1000 * cols + 10 * rows + run)
                second = os.path.join(folder, "%s-%d-second.qx" % (size, run))
                save_game(second, cols, rows, 1000 * cols + 10 * rows + run + 500)
                for program in programs:
                    cache = tempfile.mkdtemp(dir=folder)
                    figures = first_run(program, game, cache)
                    tables = tables_in(cache)
                    later = first_run(program, second, cache)
                    print("%s run %d, %s: answer after %7.2f s, returned after %7.2f s, tables "
                          "built after %7.2f s; CPU %6.1f s + %6.1f s in %d build(s) in the "
                          "background; status %d; %s; the next run %6.2f s, %s" %
                          (size, run + 1, program, figures["answer"] or -1, figures["returned"],
                           figures["built"], figures["cpu"], figures["build_cpu"],
                           figures["builds"], figures["status"], figures["moves"],
                           later["returned"],
                           "no table written" if tables_in(cache) == tables and
                           later["builds"] == 0 else "TABLES WRITTEN"), flush=True)


if __name__ == "__main__":
    main()
