#!/usr/bin/env bash
# Times qx-solve over the 100 random 4x4 positions of Korf (bench/korf_100.txt), all of them in
# one command that reads the set as it is written (--text), and checks that every answer has the
# published shortest length.
#
#   bash bench/korf100.sh QX_SOLVE [RUNS]    RUNS runs (default 1), each timed on its own
#
# qx-solve reads its tables from $XDG_CACHE_HOME/qx, else ~/.cache/qx: the caller's environment
# decides which, and the folder is printed. With the 4x4 tables there the times are those of warm
# tables; without them the first run builds them, and its time includes the build.
set -euo pipefail

usage() {
    sed -n '5s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

[[ $# -ge 1 && $# -le 2 ]] || usage
solver=$1 runs=${2:-1}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[ -x "$solver" ] || { echo "korf100.sh: not a program: $solver" >&2; exit 2; }

here=$(dirname "$0")
set_file="$here/korf_100.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The set is read as it is written, a position a line (--text): the expected length of each line.
declare -A shortest
line=0
while read -r number length _; do
    line=$((line + 1))
    [[ "$number" = \#* || -z "$number" ]] && continue
    shortest[$line]=$length
done <"$set_file"

if [ -n "${XDG_CACHE_HOME:-}" ]; then
    cache=$XDG_CACHE_HOME/qx
else
    cache="${HOME:-}/.cache/qx (XDG_CACHE_HOME not set)"
fi
echo "$solver on ${#shortest[@]} positions, tables from $cache"
compgen -G "${cache%% (*}/4x4-*.tbl" >/dev/null || echo "no 4x4 tables there: the first run builds them"

times=()
for ((run = 1; run <= runs; ++run)); do
    start=${EPOCHREALTIME/./}
    "$solver" --text "$set_file" >"$work/out" || { echo "korf100.sh: $solver failed (exit $?)" >&2; exit 1; }
    micros=$((${EPOCHREALTIME/./} - start))
    times+=("$micros")
    printf 'run %d: %d.%06d s\n' "$run" $((micros / 1000000)) $((micros % 1000000))

    # Each result's first line is "FILE:LINE: N ходов ...": its N against the published length.
    answered=0
    while read -r name length _; do
        [[ "$name" == "$set_file":*: ]] || continue
        name=${name%:}
        line=${name##*:}
        answered=$((answered + 1))
        if [ "$length" != "${shortest[$line]:-}" ]; then
            echo "korf100.sh: line $line: $length moves, published ${shortest[$line]:-none}" >&2
            exit 1
        fi
    done <"$work/out"
    [ "$answered" -eq "${#shortest[@]}" ] || { echo "korf100.sh: $answered answers for ${#shortest[@]} positions" >&2; exit 1; }
done

mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
median=$(((sorted[(runs - 1) / 2] + sorted[runs / 2]) / 2))
printf 'all %d lengths as published; wall median %d.%06d s over %d runs\n' \
    "${#shortest[@]}" $((median / 1000000)) $((median % 1000000)) "$runs"
