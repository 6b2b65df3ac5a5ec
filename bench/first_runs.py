#!/usr/bin/env python3
"""The first run of qx-solve on a board size, as a script sees it: from an empty cache, the time
to the answer (its first byte on standard output), the time until the command returns (the
caller gets control back), and the time until the tables it left to a build in the background
are built (this process takes that build over when the command ends, as a child subreaper, and
waits for it), with the CPU time of the command and of the build; then a second run on another
game, on the same cache once that build has ended: its time, and whether it wrote a table. Each
program given is run in turn on the same games, each first run on a cache of its own.

usage: bench/first_runs.py QX_SOLVE... [--runs N] [--sizes 4x4,3x5,2x8]
"""
import ctypes
import os
import random
import select
import struct
import subprocess
import sys
import tempfile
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


def save_game(path, cols, rows, seed):
    """A uniformly random solvable position, saved as the game saves it."""
    generator = random.Random(seed)
    while True:
        cells = list(range(cols * rows))
        generator.shuffle(cells)
        if solvable(cols, rows, cells):
            break
    with open(path, "wb") as file:
        file.write(bytes([4]) + struct.pack("<3i", cols, rows, 0) +
                   struct.pack("<%di" % len(cells), *cells))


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


def main():
    args = sys.argv[1:]
    runs = 1
    sizes = ["4x4", "3x5", "2x8"]
    programs = []
    while args:
        arg = args.pop(0)
        if arg == "--runs":
            runs = int(args.pop(0))
        elif arg == "--sizes":
            sizes = args.pop(0).split(",")
        else:
            programs.append(os.path.abspath(arg))
    if not programs:
        sys.exit(__doc__)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("cannot take over the builds in the background")
    with tempfile.TemporaryDirectory(prefix="qx-first-runs-") as folder:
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
