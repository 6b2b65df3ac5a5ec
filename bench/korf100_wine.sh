#!/usr/bin/env bash
# Korf's 100 random 4x4 positions (bench/korf_100.txt) solved by qx-solve.exe under Wine and by
# the Linux qx-solve, each all of them in one command, over the same 4x4 tables, in turn; every
# run's lengths are checked against the published ones (bench/korf100.sh does both). Prints each
# run's wall time and the medians' ratio, Wine over Linux.
#
#   bash bench/korf100_wine.sh WINDOWS_BUILD LINUX_QX_SOLVE [RUNS]
#
# WINDOWS_BUILD is a 64-bit Windows build tree with its packages (scripts/windows.sh): its staged
# qx-solve.exe runs, with the tables beside it as installed, through the tree's Wine runner,
# started once before each run so that the timed run finds Wine's server up. LINUX_QX_SOLVE reads
# the same table files from a cache folder of its own. RUNS runs of each (default 5).
set -euo pipefail

usage() {
    sed -n '7s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

[[ $# -ge 2 && $# -le 3 ]] || usage
windows_build=$(cd "$1" && pwd) linux_solver=$2 runs=${3:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
stage="$windows_build/packages/stage/qx"
[ -f "$stage/qx-solve.exe" ] || { echo "korf100_wine.sh: no staged qx-solve.exe in $stage" >&2; exit 2; }
[ -x "$linux_solver" ] || { echo "korf100_wine.sh: not a program: $linux_solver" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cache/qx"
for table in "$stage"/4x4-*.tbl; do
    ln -s "$table" "$work/cache/qx/"
done
# korf100.sh runs a program: this one runs the staged qx-solve.exe under Wine, whose drive Z:
# is the root of this system, so that the games' paths are the same for both.
cat >"$work/wine-solver" <<SCRIPT
#!/usr/bin/env bash
exec "$windows_build/wine-run.sh" "$stage/qx-solve.exe" "\$@"
SCRIPT
chmod +x "$work/wine-solver"

# The seconds of one run of korf100.sh with `solver`.
one_run() {
    local solver=$1
    XDG_CACHE_HOME="$work/cache" bash "$here/korf100.sh" "$solver" 1 |
        sed -n 's/^run 1: \([0-9.]*\) s$/\1/p'
}

linux_times=() wine_times=()
for ((run = 1; run <= runs; ++run)); do
    linux_times+=("$(one_run "$linux_solver")")
    "$work/wine-solver" --version >/dev/null
    wine_times+=("$(one_run "$work/wine-solver")")
    echo "run $run: Linux ${linux_times[-1]} s, Wine ${wine_times[-1]} s"
done

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'
}
linux_median=$(median "${linux_times[@]}")
wine_median=$(median "${wine_times[@]}")
echo "all lengths as published; medians over $runs runs: Linux $linux_median s, Wine $wine_median s," \
    "Wine/Linux $(awk -v w="$wine_median" -v l="$linux_median" 'BEGIN { printf "%.2f", w / l }')"
