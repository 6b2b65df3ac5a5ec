#!/usr/bin/env bash
# qx-solve --new, as a user runs it: the saved game it writes has the game's layout, its cells
# are a solvable position of the size asked for, which qx-solve solves; the same position as
# text reads back to the same answer; what cannot be made writes nothing.
set -euo pipefail
solver="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
hex() { od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

echo "== a saved game"
"$solver" --new 3x2 --seed 11 "$work/new.qx" >"$work/out"
[ "$(cat "$work/out")" = "$work/new.qx: доска 3×2, --seed 11" ] || fail "it says: $(cat "$work/out")"
[ "$(stat -c %s "$work/new.qx")" -eq $((1 + 4 * (3 + 6))) ] || fail "new.qx has a wrong size"
# The width 4, then 3, 2 and the counter 0, little-endian; then six cells, each a tile 0 to 5.
bytes="$(hex "$work/new.qx")"
[[ "$bytes" == "04 03 00 00 00 02 00 00 00 00 00 00 00 "* ]] || fail "new.qx begins $bytes"
cells="$(od -An -t d4 -j 13 -v "$work/new.qx" | tr -s ' \n' '\n' | sed '/^$/d' | sort -n | xargs)"
[ "$cells" = "0 1 2 3 4 5" ] || fail "the cells of new.qx are $cells"
"$solver" "$work/new.qx" >"$work/answer" || fail "qx-solve did not solve new.qx"

echo "== the same position as text"
"$solver" --new 3x2 --seed 11 --text - >"$work/new.txt"
"$solver" --text "$work/new.txt" | sed "s|^$work/new.txt:|NAME:|" >"$work/text-answer"
sed "s|^$work/new.qx:|NAME:|" "$work/answer" | cmp -s - "$work/text-answer" ||
    fail "the text gives $(cat "$work/text-answer"), the saved game $(cat "$work/answer")"

echo "== what cannot be made"
for args in "11x3 $work/big.qx" "4x4 --distance 81 $work/big.qx" "5x5 --distance 3 $work/big.qx"; do
    # shellcheck disable=SC2086 # the words are the arguments
    if "$solver" --new $args 2>/dev/null; then
        fail "--new $args was made"
    fi
done
[ ! -e "$work/big.qx" ] || fail "big.qx was written"

[ "$failures" -eq 0 ] && echo "every check passed"
