#!/usr/bin/env bash
# Writes a saved game of any size, for qx-solve or the game, without writing its bytes by hand.
#
#   bash scripts/make-game.sh FILE COLUMNS ROWS          a board shuffled as the game shuffles
#   bash scripts/make-game.sh FILE COLUMNS ROWS CELL...  the cells given, row by row from the
#                                                        top left, 0 for the empty cell
#
# The file is laid out as the game's Save writes it: the width 4, then the columns, the rows,
# the move counter (0) and the cells, each as 4 bytes little-endian. The board is printed.
set -euo pipefail

usage() {
    sed -n '4,6s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

is_number() {
    [[ "$1" =~ ^[0-9]+$ ]] && [ "${#1}" -le 10 ] && [ "$1" -le 2147483647 ]
}

[ $# -ge 3 ] || usage
file="$1" cols="$2" rows="$3"
shift 3
for value in "$cols" "$rows" "$@"; do
    is_number "$value" || { echo "make-game.sh: not a number from 0 to 2147483647: $value" >&2; exit 2; }
done
[ "$cols" -ge 1 ] && [ "$rows" -ge 1 ] || { echo "make-game.sh: a board has at least one column and one row" >&2; exit 2; }
cells=$((cols * rows))

board=()
if [ $# -eq 0 ]; then
    # The goal, then a thousand attempts to move the empty cell a random way, as a new game does:
    # every board made so can be solved.
    for ((i = 1; i < cells; ++i)); do board+=("$i"); done
    board+=(0)
    x=$((cols - 1)) y=$((rows - 1))
    for ((attempt = 0; attempt < 1000; ++attempt)); do
        nx=$x ny=$y
        case $((RANDOM % 4)) in
        0) nx=$((x + 1)) ;;
        1) ny=$((y + 1)) ;;
        2) nx=$((x - 1)) ;;
        3) ny=$((y - 1)) ;;
        esac
        if [ "$nx" -ge 0 ] && [ "$nx" -lt "$cols" ] && [ "$ny" -ge 0 ] && [ "$ny" -lt "$rows" ]; then
            board[y * cols + x]=${board[ny * cols + nx]}
            board[ny * cols + nx]=0
            x=$nx y=$ny
        fi
    done
elif [ $# -eq "$cells" ]; then
    board=("$@")
else
    echo "make-game.sh: a ${cols}x${rows} board has $cells cells, not $#" >&2
    exit 2
fi

# Each value as 4 bytes, the least significant first, in printf's \xHH escapes.
bytes='\x04'
for value in "$cols" "$rows" 0 "${board[@]}"; do
    for shift in 0 8 16 24; do
        bytes+=$(printf '\\x%02x' $(((value >> shift) & 255)))
    done
done
printf '%b' "$bytes" >"$file"

echo "$file: ${cols}x${rows}, $((1 + 4 * (3 + cells))) bytes"
width=${#cells}
for ((row = 0; row < rows; ++row)); do
    line=""
    for ((col = 0; col < cols; ++col)); do
        value=${board[row * cols + col]}
        [ "$value" = 0 ] && value=.
        line+=$(printf ' %*s' "$width" "$value")
    done
    echo "$line"
done
