#!/usr/bin/env bash
# Monitoring cost: one console (`quenda monitor --cycles 0`, the engine and table of the
# window without its widgets) polls the eight ports of a virtual device at the shortest
# interval the settings accept (11 s) for a measured period (default 60 s); the CPU time
# the console used is printed as a share of one core. Run by hand, in its own network
# namespace (it re-runs itself inside one):
#   bench/monitor_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-60}

if [ -z "${QUENDA_BENCH_IN_NETNS:-}" ]; then
  export QUENDA_BENCH_IN_NETNS=1
  exec "$root/scripts/netns-run" "$0" "$build" "$seconds"
fi

quenda=$build/src/cli/quenda
devsim=$build/src/devsim/quenda-devsim
for program in "$quenda" "$devsim"; do
  [ -x "$program" ] || { echo "missing $program (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
fleet_pid=
monitor_pid=
cleanup() {
  [ -n "$monitor_pid" ] && kill "$monitor_pid" 2>/dev/null || true
  [ -n "$fleet_pid" ] && kill "$fleet_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$root"/data/prodid.ini "$root"/data/*.dcf "$root"/data/settings.txt "$work"/
"$devsim" --dir "$work" --data "$root/data" --demo --exit-after $((seconds + 120)) >"$work/fleet.out" 2>&1 &
fleet_pid=$!
for _ in $(seq 50); do grep -q "devices on UDP port" "$work/fleet.out" && break; sleep 0.1; done
device=127.0.1.5  # "kiln": product 93, eight serial ports
"$quenda" --dir "$work" quick "$device" --add >/dev/null 2>&1
"$quenda" --dir "$work" settings monitor-interval=11 >/dev/null

"$quenda" --dir "$work" monitor --user bench --password bench "$device" --cycles 0 >"$work/tables" 2>"$work/errors" &
monitor_pid=$!
# Measure from the end of the first cycle (start-up and the configuration read excluded).
for _ in $(seq 100); do grep -q "^8	" "$work/tables" 2>/dev/null && break; sleep 0.1; done
grep -q "^8	" "$work/tables" || { echo "the monitor did not start:" >&2; cat "$work/errors" >&2; exit 1; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$monitor_pid/stat"; }
start_ticks=$(cpu_ticks)
start_cycles=$(grep -c "^Port Index" "$work/tables")
sleep "$seconds"
end_ticks=$(cpu_ticks)
cycles=$(( $(grep -c "^Port Index" "$work/tables") - start_cycles ))
kill "$monitor_pid"
wait "$monitor_pid" 2>/dev/null || true
monitor_pid=
if [ -s "$work/errors" ]; then
  echo "the monitor reported:" >&2
  cat "$work/errors" >&2
fi

hz=$(getconf CLK_TCK)
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v s="$seconds" -v c="$cycles" 'BEGIN {
  cpu = t / hz
  printf "monitor of 8 ports every 11 s: %d cycles, %.2f s CPU in %d s = %.3f %% of a core (limit 1 %%)\n",
         c, cpu, s, 100 * cpu / s
  exit (100 * cpu / s < 1) ? 0 : 1
}'
