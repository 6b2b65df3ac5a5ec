#!/usr/bin/env bash
# Checks the rooms of the solver (src/solver/<room>/): each file includes headers of its own
# room and of the rooms below it only, and no two units (a header with its source file) depend
# on each other, directly or through others; the system's own headers (POSIX's unistd.h, fcntl.h,
# sys/..., Windows' windows.h, io.h...) are included by the platform units alone, the files named
# *Posix.cpp and *Windows.cpp, each behind a plain header that another system's unit can serve
# too. Prints each fault and fails when there is one.
set -euo pipefail
solver="$(cd "$(dirname "${BASH_SOURCE[0]}")/../src/solver" && pwd)"
rooms=(base tables storage search short solve command) # from the ground up

level_of() {
    local i
    for i in "${!rooms[@]}"; do
        [ "${rooms[$i]}" = "$1" ] && echo "$i" && return
    done
    echo -1
}

faults=0
edges="$(mktemp)"
trap 'rm -f "$edges"' EXIT
cd "$solver"
for file in */*.h */*.cpp; do
    room="${file%%/*}"
    level="$(level_of "$room")"
    if [ "$level" -lt 0 ]; then
        echo "$file: not in a known room (${rooms[*]})"
        faults=$((faults + 1))
        continue
    fi
    unit="${file%.*}"
    case "$file" in
    *Posix.cpp | *Windows.cpp) ;;
    *)
        while read -r system; do
            [ -n "$system" ] || continue
            echo "$file includes <$system>: the system's headers belong to a *Posix.cpp or" \
                "*Windows.cpp unit"
            faults=$((faults + 1))
        done < <(sed -n -E 's/^#include <((unistd|fcntl|pthread|malloc|poll|pty|spawn|dirent|termios|dlfcn|signal|windows|io|shellapi|shlobj|objbase|knownfolders|processthreadsapi|sched)\.h|sys\/[^>]*)>.*/\1/p' "$file")
        ;;
    esac
    while read -r included; do
        [ -n "$included" ] || continue
        case "$included" in
        */*) ;;
        *) continue ;; # the core's headers and the generated ones
        esac
        other_room="${included%%/*}"
        other_level="$(level_of "$other_room")"
        if [ "$other_level" -lt 0 ]; then
            continue
        fi
        if [ "$other_level" -gt "$level" ]; then
            echo "$file includes $included: from $room up to $other_room"
            faults=$((faults + 1))
        fi
        other_unit="${included%.*}"
        [ "$other_unit" != "$unit" ] && echo "$unit $other_unit" >>"$edges"
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done
if ! tsort <"$edges" >/dev/null 2>"$edges.loops"; then
    echo "units that depend on each other:"
    sed 's/^tsort: -: /  /; s/^tsort: /  /' "$edges.loops"
    faults=$((faults + 1))
fi
rm -f "$edges.loops"
if [ "$faults" -gt 0 ]; then
    echo "$faults fault(s) in the solver's rooms"
    exit 1
fi
echo "solver rooms: every include runs down or within a room; no loop between units; the" \
    "system's headers in the platform units only"
