#!/usr/bin/env bash
# Trap storm benchmark: `quenda traps` and snmptrapd side by side in one private network
# namespace, fed the same stream by one quenda-devsim sender (each trap goes to both). For
# each rate it reports the traps sent, logged and lost by each receiver and the CPU time each
# used per logged trap. Run by hand (not by ctest):
#   bench/trap_receiver_vs_snmptrapd.sh [BUILD_DIR]
# (QUENDA_BENCH_QUICK=1 runs two short rows, to check that it works.)
# Needs snmptrapd (scripts/setup installs it) and the built quenda and quenda-devsim.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

if [ -z "${QUENDA_BENCH_IN_NETNS:-}" ]; then
  export QUENDA_BENCH_IN_NETNS=1
  exec "$root/scripts/netns-run" "$0" "$build"
fi

quenda=$build/src/cli/quenda
devsim=$build/src/devsim/quenda-devsim
trapd=$(command -v snmptrapd || echo /usr/sbin/snmptrapd)
for program in "$quenda" "$devsim" "$trapd"; do
  [ -x "$program" ] || { echo "missing $program (build it, run scripts/setup)" >&2; exit 2; }
done

quenda_port=16301
trapd_port=16302
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# CPU time (user + system) of a process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
quenda_logged() { cat "$work/quenda/trap/others/"*.txt 2>/dev/null | grep -c '^\[ Trap-V' || true; }
trapd_logged() { grep -c '^T ' "$work/trapd.log" 2>/dev/null || true; }

# Waits until neither log grows any more (both receivers have drained their queues).
wait_drained() {
  local last="" now
  for _ in $(seq 1 60); do
    sleep 0.5
    now="$(quenda_logged) $(trapd_logged)"
    [ "$now" = "$last" ] && return
    last=$now
  done
}

# run LABEL COUNT RATE: one scenario; RATE 0 sends as fast as the sender can.
run() {
  local label=$1 count=$2 rate=$3
  rm -rf "$work/quenda" "$work/trapd.log" "$work/state"
  mkdir -p "$work/quenda" "$work/state"
  printf 'Enable\r\npublic\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n1' > "$work/quenda/settings.txt"
  printf 'authCommunity log public\n' > "$work/snmptrapd.conf"

  QUENDA_TRAP_PORT=$quenda_port "$quenda" --dir "$work/quenda" traps >/dev/null 2>"$work/quenda.err" &
  local quenda_pid=$!
  SNMP_PERSISTENT_DIR=$work/state "$trapd" -f -n -C -c "$work/snmptrapd.conf" -Lf "$work/trapd.log" \
    -F 'T %B\n' "127.0.0.1:$trapd_port" 2>/dev/null &
  local trapd_pid=$!
  pids=("$quenda_pid" "$trapd_pid")
  for _ in $(seq 1 100); do
    grep -q Listening "$work/quenda.err" 2>/dev/null && grep -q 'NET-SNMP version' "$work/trapd.log" 2>/dev/null && break
    sleep 0.1
  done
  local quenda_start trapd_start
  quenda_start=$(cpu_ticks "$quenda_pid")
  trapd_start=$(cpu_ticks "$trapd_pid")

  "$devsim" --send-traps "127.0.0.1:$quenda_port" --send-traps "127.0.0.1:$trapd_port" \
    --trap-community public --trap-sources 20 --trap-load "$count" --trap-rate "$rate" >"$work/sender.out"
  wait_drained

  local quenda_cpu trapd_cpu quenda_count trapd_count
  quenda_cpu=$(( $(cpu_ticks "$quenda_pid") - quenda_start ))
  trapd_cpu=$(( $(cpu_ticks "$trapd_pid") - trapd_start ))
  kill -TERM "$quenda_pid" "$trapd_pid"
  wait "$quenda_pid" "$trapd_pid" 2>/dev/null || true
  pids=()
  quenda_count=$(quenda_logged)
  trapd_count=$(trapd_logged)
  local seconds
  seconds=$(awk '{ print $(NF-1) }' "$work/sender.out")
  awk -v label="$label" -v sent="$count" -v secs="$seconds" -v qc="$quenda_count" -v tc="$trapd_count" \
      -v qt="$quenda_cpu" -v tt="$trapd_cpu" -v hz="$ticks" 'BEGIN {
    qus = qc > 0 ? qt / hz * 1e6 / qc : 0; tus = tc > 0 ? tt / hz * 1e6 / tc : 0;
    printf "| %s | %d | %.1f | %d | %d | %.1f | %d | %d | %.1f |\n",
      label, sent, secs, qc, sent - qc, qus, tc, sent - tc, tus }'
}

echo "receive buffer: $(QUENDA_TRAP_PORT=$quenda_port timeout 2 "$quenda" --dir "$work" traps --for 0.2 2>&1 >/dev/null | sed -n 's/.*receive buffer //p')"
echo
echo "| load | sent | send time (s) | quenda logged | quenda lost | quenda CPU/trap (µs) | snmptrapd logged | snmptrapd lost | snmptrapd CPU/trap (µs) |"
echo "|---|---|---|---|---|---|---|---|---|"
if [ -n "${QUENDA_BENCH_QUICK:-}" ]; then
  run "5k/s for 1 s" 5000 5000
  run "burst of 10k" 10000 0
  exit 0
fi
run "5k/s for 10 s" 50000 5000
run "15k/s for 10 s" 150000 15000
run "30k/s for 10 s" 300000 30000
run "60k/s for 10 s" 600000 60000
run "30k/s for 30 s" 900000 30000
run "burst of 100k" 100000 0
