#!/usr/bin/env bash
# zephlin on a full disk: nothing truncated is left, no simulator state is
# lost, and the command fails. It needs a small file system of its own, which
# only root can mount; without one the script exits 77, which CTest shows as
# skipped.
# Usage: cli_full_disk.sh ZEPHLIN SAMPLE.hex
set -u
zephlin=$(realpath "$1")
checks=$(dirname "$(realpath "$0")")/cli_checks.sh
sample=$(realpath "$2")
work=$(mktemp -d)
small="$work/small"
cleanup() {
    mountpoint -q "$small" 2>/dev/null && umount "$small"
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

. "$checks"

if [ "$(id -u)" -ne 0 ] || ! mkdir -p "$small" || ! mount -t tmpfs -o size=512k tmpfs "$small"; then
    echo "SKIP: the full-disk cases need root to mount a tmpfs"
    exit 77
fi

expect 0 program "$sample" --part 0 --writer sim --sim-state "$small/chip.sim"
expect 0 hex2bin "$sample" "$small/old.bin"
cp "$small/chip.sim" chip.before
cp "$small/old.bin" old.before
cat /dev/zero >"$small/filler" 2>/dev/null
expect 74 auto "$sample" --part 0 --steps wce,program --writer sim --sim-state "$small/chip.sim"
contains out.txt "Program =>Pass"
contains err.txt "simulator state not saved"
cmp -s chip.before "$small/chip.sim" || fail "a failed save changed the state file"
expect 74 hex2bin "$sample" "$small/new.bin"
[ -e "$small/new.bin" ] && fail "hex2bin left a truncated file"
expect 74 hex2bin "$sample" "$small/old.bin"
cmp -s old.before "$small/old.bin" || fail "a failed hex2bin changed the file it replaced"
expect 74 dump "$small/dump.bin" --part 0 --writer sim
contains out.txt "Save Buffer =>Save file error"
[ -e "$small/dump.bin" ] && fail "dump left a truncated file"
ls -a "$small" | grep -q '\.tmp$' && fail "a temporary file was left on the full disk"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
