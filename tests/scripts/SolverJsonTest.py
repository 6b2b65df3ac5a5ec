#!/usr/bin/env python3
"""qx-solve --json, as a script reads it: every line of standard output is one JSON object that
Python's own reader takes, with the keys that the manual lists for it (section JSON), in its
order, each of the type the manual gives; the values agree with each other and with the exit
status.

    python3 SolverJsonTest.py QX_SOLVE MANUAL
"""
# The shortest answers here need no table, or small ones built at once; for a larger board the
# tables the solver's tests share are used when QX_SOLVER_TEST_TABLES names them.
import json
import os
import re
import subprocess
import sys
import tempfile

solver, manual = os.path.abspath(sys.argv[1]), sys.argv[2]
failures = []


def fail(message):
    failures.append(message)
    print("FAILED:", message)


def schemas(path):
    """The keys of each object the manual's section JSON lists, in order, with their types: a
    subsection (.SS) an object, a .TP entry ".B key" a key, the words before the first colon of
    the next line its type ("integer or null", "array of integers"...)."""
    lines = open(path, encoding="utf-8").read().split("\n")
    start = lines.index(".SH JSON")
    end = next(n for n in range(start + 1, len(lines)) if lines[n].startswith(".SH "))
    found = {}
    current = None
    for n in range(start, end):
        if lines[n].startswith(".SS "):
            current = found.setdefault(lines[n][4:].strip('"'), [])
        elif lines[n].startswith(".TP") and lines[n + 1].startswith(".B ") and current is not None:
            key = lines[n + 1][3:].strip()
            kind = lines[n + 2].split(":", 1)[0]
            current.append((key, kind))
    return found


TYPES = {
    "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "boolean": lambda v: isinstance(v, bool),
    "string": lambda v: isinstance(v, str),
    "array of integers": lambda v: isinstance(v, list)
    and all(isinstance(x, int) and not isinstance(x, bool) for x in v),
    "null": lambda v: v is None,
}


def of_type(value, kind):
    return any(TYPES[word](value) for word in kind.split(" or "))


def objects(text):
    """Each line as an object, its keys in order; a key given twice is a fault."""
    parsed = []
    for line in text.split("\n"):
        if not line:
            continue

        def pairs(items):
            keys = [key for key, _ in items]
            if len(set(keys)) != len(keys):
                raise ValueError("a key twice: " + line)
            return items

        try:
            parsed.append(json.loads(line, object_pairs_hook=pairs))
        except ValueError as error:
            fail("not a JSON object: %r (%s)" % (line, error))
    return parsed


def share_tables(work):
    """The tables the solver's tests share (QX_SOLVER_TEST_TABLES), linked into the cache: a
    first 5x5 or 4x4 answer would build them for minutes. False when there are none."""
    shared = os.environ.get("QX_SOLVER_TEST_TABLES")
    if not shared or not os.path.isdir(shared):
        return False
    cache = os.path.join(work, "cache", "qx")
    os.makedirs(cache)
    for name in os.listdir(shared):
        if name.endswith(".tbl"):
            os.symlink(os.path.join(shared, name), os.path.join(cache, name))
    return True


def run(args, work):
    environment = {"XDG_CACHE_HOME": os.path.join(work, "cache"), "PATH": os.environ["PATH"]}
    done = subprocess.run([solver] + args, capture_output=True, env=environment, cwd=work)
    return done.returncode, done.stdout.decode("utf-8")


def check_shape(items, schema, what):
    keys = [key for key, _ in items]
    wanted = [key for key, _ in schema]
    if keys != wanted:
        fail("%s: keys %s, the manual lists %s" % (what, keys, wanted))
        return None
    for (key, value), (_, kind) in zip(items, schema):
        if not of_type(value, kind):
            fail("%s: %s is %r, the manual says %s" % (what, key, value, kind))
    return dict(items)


found = schemas(manual)
answer_schema = found.get("An answer")
check_schema = found.get("A check (\\-\\-check)")
if not answer_schema or not check_schema:
    fail("the manual's section JSON lists no keys: %s" % sorted(found))
    sys.exit(1)

PROBLEMS = {1: "cannot_read", 2: "damaged", 4: "not_a_board", 8: "unsolvable", 16: "too_large",
            32: "internal"}

with tempfile.TemporaryDirectory() as work:
    # A saved game and a text of it; a name that is not UTF-8; a set a line a position with a
    # fault in it; positions typed; a file missing; a board too large; a 5x5 one far from the goal.
    run(["--new", "3x3", "--seed", "5", "game.qx"], work)
    odd = os.fsencode(os.path.join(work, "game")) + b"\xe9.qx"
    with open(os.path.join(work, "game.qx"), "rb") as source, open(odd, "wb") as copy:
        copy.write(source.read())
    with open(os.path.join(work, "set.txt"), "w", encoding="utf-8") as text:
        text.write("# a set\n1 4 1 2 3 4 0 5 7 8 6\n2 0 1 2 3 4 5 6 7 8 0\n3 0 1 2 3 x 5 6 7 8 0\n")
    with open(os.path.join(work, "big.qx"), "wb") as big:
        big.write(bytes([4, 20, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0]))
    # A 5x5 position far from the goal gets a short answer, not proven shortest, whose search
    # needs the 4x4 tables.
    far = ["far.txt"] if share_tables(work) else []
    run(["--new", "5x5", "--seed", "9", "--text", "far.txt"], work)

    cases = [
        (["game.qx", os.fsdecode(odd), "none.qx", "big.qx"], 1 | 16, 4),
        (["--text", "set.txt"] + far, 2, 3 + len(far)),
        (["-p", "1 2 3/4 . 5/7 8 6", "-p", "2 1 3/4 5 6/7 8 0", "-p", "1 1/0 3"], 4 | 8, 3),
    ]
    for args, status, count in cases:
        code, out = run(["--json"] + args, work)
        if code != status:
            fail("%s: exit status %d, not %d" % (args, code, status))
        parsed = objects(out)
        if len(parsed) != count:
            fail("%s: %d objects, not %d" % (args, len(parsed), count))
        statuses = 0
        for items in parsed:
            value = check_shape(items, answer_schema, args)
            if value is None:
                continue
            statuses |= value["status"]
            if value["status"] == 0:
                if value["problem"] is not None or value["message"] is not None:
                    fail("%s: an answer with a problem: %r" % (args, value))
                if not (len(value["tiles"]) == len(value["dirs"]) == value["length"]):
                    fail("%s: the moves do not have the length: %r" % (args, value))
                if set(value["dirs"]) - set("UDLR"):
                    fail("%s: directions other than U D L R: %r" % (args, value))
                if value["lower_bound"] > value["length"] or value["shortest"] != (
                        value["lower_bound"] == value["length"]):
                    fail("%s: the bound and the length disagree: %r" % (args, value))
            elif PROBLEMS.get(value["status"]) != value["problem"] or not value["message"]:
                fail("%s: a problem of status %d named %r" % (args, value["status"],
                                                             value["problem"]))
        if far and args[-1] == far[0] and parsed and dict(parsed[-1]).get("shortest") is not False:
            fail("the 5x5 position far from the goal has a shortest answer: %r" % parsed[-1])
        if statuses != status:
            fail("%s: the statuses of the objects make %d, the exit status %d" % (args, statuses,
                                                                                 status))
    names = [value.get("file") for value in (dict(items) for items in objects(
        run(["--json", os.fsdecode(odd)], work)[1]))]
    if [os.fsencode(name) for name in names] != [odd]:
        fail("the name's bytes do not come back: %r" % names)

    checks = [
        (["-p", "1 2 3/4 . 5/7 8 6", "5", "6"], 0, True),
        (["-p", "1 2 3/4 . 5/7 8 6", "L", "U", "D", "U"], 0, True),
        (["-p", "1 2 3/4 . 5/7 8 6", "6"], 8, True),
        (["-p", "1 2 3/4 . 5/7 8 6", "5"], 8, True),
        (["none.qx", "5"], 1, False),
    ]
    for args, status, checked in checks:
        code, out = run(["--check", "--json"] + args, work)
        parsed = objects(out)
        if code != status or len(parsed) != 1:
            fail("--check %s: exit status %d and %d objects" % (args, code, len(parsed)))
            continue
        value = check_shape(parsed[0], check_schema, "--check %s" % args)
        if value is None:
            continue
        if value["status"] != status or (value["legal"] is not None) != checked:
            fail("--check %s: %r" % (args, value))
        if checked and value["reaches_goal"] != (status == 0):
            fail("--check %s: reaches_goal %r" % (args, value["reaches_goal"]))
        if checked and len(value["tiles"]) != value["made"]:
            fail("--check %s: %d tiles for %d moves made" % (args, len(value["tiles"]),
                                                              value["made"]))

if failures:
    sys.exit(1)
print("every object as the manual lists it")
