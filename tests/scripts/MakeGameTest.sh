#!/usr/bin/env bash
# scripts/make-game.sh: the cells given are written in the saved game's layout; a shuffled board
# is one that qx-solve (the program named by the argument) solves; a wrong number of cells is
# refused and writes nothing.
set -euo pipefail
make_game="$(dirname "${BASH_SOURCE[0]}")/../../scripts/make-game.sh"
solver="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
hex() { od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

echo "== the cells given"
bash "$make_game" "$work/given.qx" 3 2 1 2 3 4 0 300
# The width 4, then 3, 2, the counter 0 and the six cells, little-endian.
expected="04 03 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00"
expected+=" 04 00 00 00 00 00 00 00 2c 01 00 00"
[ "$(hex "$work/given.qx")" = "$expected" ] || fail "given.qx holds $(hex "$work/given.qx")"

echo "== a shuffled board"
bash "$make_game" "$work/shuffled.qx" 4 3
[ "$(stat -c %s "$work/shuffled.qx")" -eq $((1 + 4 * (3 + 12))) ] || fail "shuffled.qx has a wrong size"
XDG_CACHE_HOME="$work/cache" "$solver" "$work/shuffled.qx" || fail "qx-solve did not solve shuffled.qx"

echo "== a wrong number of cells"
if bash "$make_game" "$work/short.qx" 3 3 1 2 3; then
    fail "three cells were taken for a 3x3 board"
fi
[ ! -e "$work/short.qx" ] || fail "short.qx was written"

[ "$failures" -eq 0 ] && echo "every check passed"
