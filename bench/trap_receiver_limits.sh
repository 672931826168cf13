#!/usr/bin/env bash
# The trap receiver near its limits, in its own network namespace (it re-runs itself inside
# one), fed by quenda-devsim on 127.0.0.1 (port-event traps, v1 and v2c alternately, 20
# source addresses):
#  - CPU per trap of `quenda traps` (logging, printing to /dev/null) against a bare
#    poll + recvmmsg loop that only counts (bench/trap_sink_baseline), each alone under the
#    same load, one after the other in the same run;
#  - peak memory of `quenda traps` under a flood, and the traps it reports dropped.
# Run by hand (not by ctest):
#   bench/trap_receiver_limits.sh [BUILD_DIR]
# (QUENDA_BENCH_QUICK=1 runs short rows, to check that it works.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

if [ -z "${QUENDA_BENCH_IN_NETNS:-}" ]; then
  export QUENDA_BENCH_IN_NETNS=1
  exec "$root/scripts/netns-run" "$0" "$build"
fi

quenda=$build/src/cli/quenda
devsim=$build/src/devsim/quenda-devsim
sink=$build/bench/trap_sink_baseline
for program in "$quenda" "$devsim" "$sink"; do
  [ -x "$program" ] || { echo "missing $program (build it)" >&2; exit 2; }
done

port=16311
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
receiver_pid=
cleanup() {
  [ -n "$receiver_pid" ] && kill "$receiver_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
logged() { cat "$work/quenda/trap/others/"*.txt 2>/dev/null | grep -c '^\[ Trap-V' || true; }

# Starts a receiver (quenda or sink) in the background and waits until it listens.
start_receiver() {
  rm -rf "$work/quenda"
  mkdir -p "$work/quenda"
  printf 'Enable\r\npublic\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n1' > "$work/quenda/settings.txt"
  if [ "$1" = quenda ]; then
    QUENDA_TRAP_PORT=$port "$quenda" --dir "$work/quenda" traps >/dev/null 2>"$work/receiver.err" &
  else
    "$sink" "$port" >"$work/sink.out" 2>"$work/receiver.err" &
  fi
  receiver_pid=$!
  for _ in $(seq 1 100); do
    grep -q Listening "$work/receiver.err" 2>/dev/null && return
    sleep 0.1
  done
  echo "receiver did not start" >&2
  exit 1
}

# Waits until the quenda receiver's logs stop growing (its queue is drained).
wait_drained() {
  local last="" now
  for _ in $(seq 1 120); do
    sleep 0.5
    now=$(logged)
    [ "$now" = "$last" ] && return
    last=$now
  done
}

# load KIND COUNT RATE: sends the load to a fresh receiver of that kind; prints
# "received cpu_ticks peak_kib send_seconds dropped".
load() {
  local kind=$1 count=$2 rate=$3
  start_receiver "$kind"
  local start
  start=$(cpu_ticks "$receiver_pid")
  "$devsim" --send-traps "127.0.0.1:$port" --trap-community public --trap-sources 20 \
    --trap-load "$count" --trap-rate "$rate" >"$work/sender.out"
  if [ "$kind" = quenda ]; then wait_drained; else sleep 1; fi
  local cpu peak received dropped=0
  cpu=$(( $(cpu_ticks "$receiver_pid") - start ))
  peak=$(peak_kib "$receiver_pid")
  kill -TERM "$receiver_pid"
  wait "$receiver_pid" 2>/dev/null || true
  receiver_pid=
  if [ "$kind" = quenda ]; then
    received=$(logged)
    dropped=$(sed -n 's/^Traps dropped: //p' "$work/receiver.err" | tail -1)
  else
    received=$(cat "$work/sink.out")
  fi
  echo "$received $cpu $peak $(awk '{ print $(NF-1) }' "$work/sender.out") ${dropped:-0}"
}

cpu_row() {
  local label=$1 count=$2 rate=$3
  read -r q_received q_cpu _ q_secs _ <<<"$(load quenda "$count" "$rate")"
  read -r s_received s_cpu _ s_secs _ <<<"$(load sink "$count" "$rate")"
  awk -v label="$label" -v sent="$count" -v qr="$q_received" -v qc="$q_cpu" -v sr="$s_received" -v sc="$s_cpu" \
      -v hz="$ticks" 'BEGIN {
    qus = qr > 0 ? qc / hz * 1e6 / qr : 0; sus = sr > 0 ? sc / hz * 1e6 / sr : 0;
    printf "| %s | %d | %d | %d | %.2f | %d | %.2f | %.1f |\n",
      label, sent, qr, sent - qr, qus, sr, sus, (sus > 0 ? qus / sus : 0) }'
}

memory_row() {
  local label=$1 count=$2 rate=$3
  read -r received _ peak secs dropped <<<"$(load quenda "$count" "$rate")"
  awk -v label="$label" -v sent="$count" -v r="$received" -v p="$peak" -v s="$secs" -v d="$dropped" 'BEGIN {
    printf "| %s | %d | %.1f | %d | %d | %d | %.0f |\n", label, sent, s, r, d, sent - r - d, p / 1024 }'
}

echo "CPU per trap, all threads (user + system), quenda traps against the bare loop:"
echo
echo "| load | sent | quenda logged | quenda lost | quenda µs/trap | bare loop read | bare loop µs/trap | ratio |"
echo "|---|---|---|---|---|---|---|---|"
if [ -n "${QUENDA_BENCH_QUICK:-}" ]; then
  cpu_row "30k/s for 1 s" 30000 30000
else
  cpu_row "30k/s for 10 s" 300000 30000
  cpu_row "100k/s for 5 s" 500000 100000
fi
echo
echo "Memory of quenda traps under a flood (sent as fast as the sender can, or at the rate given):"
echo
echo "| load | sent | send time (s) | logged | reported dropped | unaccounted | peak RSS (MiB) |"
echo "|---|---|---|---|---|---|---|"
if [ -n "${QUENDA_BENCH_QUICK:-}" ]; then
  memory_row "flood of 50k" 50000 0
else
  memory_row "200k/s for 10 s" 2000000 200000
fi
