#!/usr/bin/env bash
# One trap storm through `quenda traps` with the device history on or off, in its own network
# namespace (it re-runs itself inside one): quenda-devsim sends COUNT port-event traps at RATE per
# second to 127.0.0.1 and the receiver ends after COUNT records. Prints the receiver's CPU
# seconds (user + system, all threads) and the traps it logged; time two runs side by side
# (history on against history off) to see what recording adds per trap:
#   bench/trap_storm_history.sh on|off [COUNT [RATE [BUILD_DIR]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?on or off}
count=${2:-100000}
rate=${3:-30000}
build=$(cd "${4:-$root/build}" && pwd)

if [ -z "${QUENDA_BENCH_IN_NETNS:-}" ]; then
  export QUENDA_BENCH_IN_NETNS=1
  exec "$root/scripts/netns-run" "$0" "$mode" "$count" "$rate" "$build"
fi

port=16312
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Enable\r\npublic\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n1' > "$work/settings.txt"
[ "$mode" = off ] && export QUENDA_HISTORY=off
QUENDA_TRAP_PORT=$port "$build/src/cli/quenda" --dir "$work" traps --count "$count" --for 120 \
  >/dev/null 2>"$work/receiver.err" &
receiver=$!
until grep -q Listening "$work/receiver.err" 2>/dev/null; do sleep 0.05; done
"$build/src/devsim/quenda-devsim" --send-traps "127.0.0.1:$port" --trap-community public --trap-sources 1 \
  --trap-load "$count" --trap-rate "$rate" >/dev/null
wait "$receiver"
# The receiver and the sender were waited for: their CPU is in this shell's children times.
times > "$work/times"
awk 'NR == 2 { print "receiver and sender cpu: " $1 " user, " $2 " system" }' "$work/times"
echo "logged: $(cat "$work"/trap/others/*.txt | grep -c '^\[ Trap-V')"
grep '^Traps dropped' "$work/receiver.err" || true
