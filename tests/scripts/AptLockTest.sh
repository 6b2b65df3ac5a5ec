#!/usr/bin/env bash
# The package step of the set-up commands while another process holds one of apt's locks: it
# says that it waits, waits until the lock is free and then runs apt-get; past its time limit it
# runs apt-get all the same, which then reports the lock itself. apt-get is a stand-in that
# notes its arguments and whether the lock was free when it ran.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

if ! perl -MFile::FcntlLock -e 1 2>/dev/null; then
    echo "Skipped: File::FcntlLock is not installed (package libfile-fcntllock-perl)"
    exit 0
fi

work="$(mktemp -d)"
holder=""
cleanup() {
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

lock="$work/lock"
touch "$lock"
# The lock that apt takes: a write lock by fcntl() on the whole file.
lock_script='
    use File::FcntlLock;
    open(my $file, "+<", $ARGV[0]) or die "$ARGV[0]: $!";
    my $lock = File::FcntlLock->new(l_type => F_WRLCK);
    if ($ARGV[1] eq "test") {
        $lock->lock($file, F_GETLK) or die "F_GETLK: $!";
        print $lock->l_type == F_UNLCK ? "free\n" : "held\n";
        exit;
    }
    $lock->lock($file, F_SETLK) or die "F_SETLK: $!";
    print "locked\n";
    STDOUT->flush;
    sleep $ARGV[1];'

mkdir "$work/bin"
cat >"$work/bin/apt-get" <<STANDIN
#!/bin/sh
echo "\$(perl -e '$lock_script' '$lock' test): \$*" >>"$work/apt-get.log"
STANDIN
chmod +x "$work/bin/apt-get"
PATH="$work/bin:$PATH"
QX_APT_LOCKS=("$lock")
qx_as_root() { "$@"; }

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# Holds the lock for `seconds` in a process of its own and waits until it holds it.
hold_lock() {
    exec {from_holder}< <(exec perl -e "$lock_script" "$lock" "$1")
    holder=$!
    read -r -u "$from_holder" answer
    [ "$answer" = locked ] || { echo "the lock could not be taken"; exit 1; }
}

# Runs the package step for a package that is not installed; its output goes to $work/out.
install_missing() {
    rm -f "$work/apt-get.log"
    qx_apt_lists_fresh=no
    qx_install_packages qx-no-such-package >"$work/out" 2>&1
}

echo "== a lock held for two seconds: waited for"
hold_lock 2
QX_APT_LOCK_WAIT=600 install_missing
cat "$work/out"
grep -qF "Waiting for another package manager to finish: process $holder (perl) holds $lock" \
    "$work/out" || fail "no word that it waits for process $holder"
grep -qF "The package lock is free; going on." "$work/out" || fail "no word that it goes on"
grep -qxF "free: -o DPkg::Lock::Timeout=600 update -q" "$work/apt-get.log" ||
    fail "apt-get update did not run, or ran while the lock was held"
grep -qxF "free: -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends qx-no-such-package" \
    "$work/apt-get.log" || fail "apt-get install did not run, or ran while the lock was held"
wait "$holder" || true
holder=""

echo "== a lock held past the time limit: apt-get runs all the same and reports it"
hold_lock 600
QX_APT_LOCK_WAIT=1 install_missing
cat "$work/out"
grep -qF "Waited 1s for process $holder (perl); trying all the same." "$work/out" ||
    fail "no word that it gave up waiting"
[ "$(grep -c '^held: ' "$work/apt-get.log")" -eq 2 ] ||
    fail "apt-get did not run twice with the lock held: $(cat "$work/apt-get.log")"

[ "$failures" -eq 0 ] && echo "every check passed"
