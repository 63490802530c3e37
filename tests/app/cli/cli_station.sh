#!/usr/bin/env bash
# A production station on the simulated writer: several boxes at once, serial
# numbers that never repeat, a row in the production record for every chip,
# and runs that a fault, a hang, Ctrl+C or kill -9 breaks off. Usage:
# cli_station.sh ZEPHLIN SAMPLE.hex
set -u
zephlin=$(realpath "$1")
checks=$(dirname "$(realpath "$0")")/cli_checks.sh
sample=$(realpath "$2")
work=$(mktemp -d)
readonly_folder="$work/readonly"
cleanup() {
    mountpoint -q "$readonly_folder" 2>/dev/null && umount "$readonly_folder"
    pkill -9 -f "zephlin.*$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

. "$checks"

station=(--part 0 --writer sim --sim-writers 4 --sim-state box.sim --steps wce,program,verify)
serial=(--serial SN- --number 1 --increment --address 7FF0)

# The record's rows as CSV, without the header: id,started,finished,station,
# box,run,command,part,image,checksum,serial,outcome,result,seconds,steps.
rows() { "$zephlin" record "$1" --csv | tail -n +2 | tr -d '\r'; }
distinct_serials() { rows "$1" | awk -F, '$11 != "" { print $11 }' | sort -u | wc -l; }

# Starts a gang run in the background whose reports take 5 ms each, so that
# it can be broken off while its boxes work; $gang is its process.
slow_gang() {
    "$zephlin" auto "$sample" "${station[@]}" "${serial[@]}" --all-writers --record prod.db \
        --sim-latency-us 5000 "$@" >gang.out 2>gang.err &
    gang=$!
    sleep 0.6
}
workers_of() { pgrep -P "$1"; }
wait_gone() {
    for _ in $(seq 100); do
        [ -z "$(pgrep -f "zephlin.*box.sim")" ] && return 0
        sleep 0.1
    done
    fail "worker processes outlived their run"
}

# ---- Four boxes, 25 chips each: 100 rows with 100 serial numbers.
for round in $(seq 25); do
    expect 0 auto "$sample" "${station[@]}" "${serial[@]}" --all-writers --record prod.db
done
[ "$(rows prod.db | wc -l)" -eq 100 ] || fail "$(rows prod.db | wc -l) rows, not 100"
[ "$(distinct_serials prod.db)" -eq 100 ] || fail "serial numbers repeat"
[ "$(rows prod.db | awk -F, '$12 != "pass"' | wc -l)" -eq 0 ] || fail "a chip did not pass"
for box in SIM-1 SIM-2 SIM-3 SIM-4; do
    [ "$(rows prod.db | awk -F, -v box=$box '$5 == box' | wc -l)" -eq 25 ] ||
        fail "$box has not 25 rows"
    contains out.txt "$box | 001 - Auto ======>Start"
done
contains out.txt "SIM-3  Pass"
contains err.txt "SIM-1 | zephlin: using the simulated writer SIM-1, state in box.sim.1"
# The chip in a box holds the number its last row names, after the text.
last=$(rows prod.db | awk -F, '$5 == "SIM-3" { n = $11 } END { sub(/.*0x/, "", n); print n }')
expect 0 dump flash.bin --part 0 --writer sim --sim-writers 4 --writer-serial SIM-3 \
    --sim-state box.sim
field=$(od -An -tx1 -j $((0x7FF0)) -N 16 flash.bin | tr -d ' \n')
wanted="534e2dffffffffffffffffff${last:6:2}${last:4:2}${last:2:2}${last:0:2}"
[ "$field" = "$wanted" ] || fail "serial field $field, not $wanted"

# ---- A fault in one box fails that box alone, and its row says so.
expect 23 auto "$sample" "${station[@]}" "${serial[@]}" --all-writers --record prod.db \
    --sim-fault no-response@SIM-2
contains out.txt "SIM-2  DUT no response"
contains out.txt "SIM-4  Pass"
rows prod.db | tail -n 4 >fault.csv
[ "$(awk -F, '$5 == "SIM-2" && $12 == "fail" && $13 == 123' fault.csv | wc -l)" -eq 1 ] ||
    fail "the row of the failing box does not say so"
[ "$(awk -F, '$12 == "pass"' fault.csv | wc -l)" -eq 3 ] || fail "the other boxes did not pass"
expect 64 auto "$sample" "${station[@]}" --all-writers --sim-fault no-response@SIM-9

# ---- A box that hangs is stopped after --box-timeout; the others finish.
slow_gang --box-timeout 6
kill -STOP "$(pgrep -f -- "--writer-serial=SIM-2")"
wait "$gang"
status=$?
[ "$status" -eq 70 ] || fail "a run with a hung box exited $status, not 70"
contains gang.out "SIM-2  stopped: no end within --box-timeout"
contains gang.out "SIM-1  Pass"
[ "$(rows prod.db | tail -n 4 | awk -F, '$5 == "SIM-2" && $12 == "crashed"' | wc -l)" -eq 1 ] ||
    fail "the hung box's row was not closed"

# ---- Ctrl+C: every box stops after its running operation.
slow_gang
kill -INT "$gang"
wait "$gang"
status=$?
[ "$status" -eq 130 ] || fail "an interrupted run exited $status, not 130"
contains gang.out "stopped as asked"
[ "$(rows prod.db | tail -n 4 | awk -F, '$12 == "stopped"' | wc -l)" -ge 1 ] ||
    fail "no row says the run was stopped"
[ "$(rows prod.db | awk -F, '$12 == "started"' | wc -l)" -eq 0 ] || fail "a stopped row is open"

# ---- kill -9 of the station's process: its boxes stop on their own.
slow_gang
kill -9 "$gang"
wait "$gang" 2>/dev/null
wait_gone
[ "$(rows prod.db | awk -F, '$12 == "started"' | wc -l)" -eq 0 ] ||
    fail "the boxes of a killed station left open rows"

# ---- kill -9 of everything mid-way: no committed row is lost, and the next
# run hands out no number twice.
rows prod.db >before.csv
slow_gang
kill -9 $(workers_of "$gang") "$gang"
wait "$gang" 2>/dev/null
wait_gone
[ "$(sqlite3 prod.db 'PRAGMA integrity_check')" = "ok" ] || fail "the record is damaged"
rows prod.db | head -n "$(wc -l <before.csv)" | cmp -s - before.csv ||
    fail "rows committed before kill -9 changed"
expect 0 auto "$sample" "${station[@]}" "${serial[@]}" --all-writers --record prod.db
[ "$(distinct_serials prod.db)" -eq "$(rows prod.db | awk -F, '$11 != ""' | wc -l)" ] ||
    fail "a serial number was handed out twice"

# ---- Two stations on one record at once.
count=$(rows prod.db | wc -l)
"$zephlin" auto "$sample" "${station[@]}" "${serial[@]}" --all-writers --record prod.db \
    --sim-state a.sim --station line-a >a.out 2>&1 &
first=$!
"$zephlin" auto "$sample" "${station[@]}" "${serial[@]}" --all-writers --record prod.db \
    --sim-state b.sim --station line-b >b.out 2>&1
second=$?
wait "$first"
[ "$?" -eq 0 ] && [ "$second" -eq 0 ] || fail "two stations at once did not both pass"
[ "$(rows prod.db | wc -l)" -eq $((count + 8)) ] || fail "two stations did not add 8 rows"
[ "$(distinct_serials prod.db)" -eq "$(rows prod.db | awk -F, '$11 != ""' | wc -l)" ] ||
    fail "two stations handed out a number twice"

# ---- A record that cannot be used is refused before any box is touched.
printf 'not a database\n' >junk.db
expect 74 auto "$sample" "${station[@]}" --sim-state fresh.sim --all-writers --record junk.db
contains err.txt "junk.db is not an SQLite database"
[ ! -e fresh.sim.1 ] || fail "a box was touched for a record that is not SQLite"
mkdir -p "$readonly_folder"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=1m tmpfs "$readonly_folder"; then
    cp prod.db "$readonly_folder/prod.db"
    mount -o remount,ro "$readonly_folder"
else
    cp prod.db "$readonly_folder/prod.db"
    chmod 444 "$readonly_folder/prod.db"
fi
expect 74 auto "$sample" "${station[@]}" --sim-state fresh.sim --all-writers \
    --record "$readonly_folder/prod.db"
contains err.txt "is read-only"
[ ! -e fresh.sim.1 ] || fail "a box was touched for a read-only record"
expect 0 record "$readonly_folder/prod.db"
expect 66 record missing.db
contains err.txt "missing.db does not exist"
expect 64 program "$sample" --part 0 --writer sim --serial SN- --increment
contains err.txt "--increment needs --record"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all station checks passed"
