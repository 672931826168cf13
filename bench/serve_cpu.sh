#!/usr/bin/env bash
# Service cost: `quenda serve` polls 700 virtual devices of eight serial ports each (a get and a
# monitor poll cycle per device) every 30 s; after its first cycle the CPU time it uses over a
# measured period (default 90 s) is printed as a share of one core, and the time a scrape of
# /metrics takes. Run by hand, in its own network namespace (it re-runs itself inside one):
#   bench/serve_cpu.sh [BUILD_DIR] [SECONDS] [DEVICES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-90}
count=${3:-700}

if [ -z "${QUENDA_BENCH_IN_NETNS:-}" ]; then
  export QUENDA_BENCH_IN_NETNS=1
  exec "$root/scripts/netns-run" "$0" "$build" "$seconds" "$count"
fi

quenda=$build/src/cli/quenda
devsim=$build/src/devsim/quenda-devsim
for program in "$quenda" "$devsim" curl; do
  command -v "$program" >/dev/null || { echo "missing $program (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
fleet_pid=
serve_pid=
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2>/dev/null || true
  [ -n "$fleet_pid" ] && kill "$fleet_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$root"/data/prodid.ini "$root"/data/*.dcf "$root"/data/settings.txt "$work"/
# Product 93, firmware 1.3: eight serial ports and a monitor. Addresses 127.2.x.y.
awk -v n="$count" 'BEGIN {
  for (i = 1; i <= n; i++)
    printf "127.2.%d.%d 02:52:00:00:%02x:%02x 93 1.3 2 serve-%d\n", int(i / 250), i % 250 + 1, int(i / 256), i % 256, i
}' >"$work/fleet.txt"
"$devsim" --dir "$work" --data "$root/data" --fleet "$work/fleet.txt" --exit-after $((seconds + 300)) \
  >"$work/fleet.out" 2>&1 &
fleet_pid=$!
for _ in $(seq 100); do grep -q "devices on UDP port" "$work/fleet.out" && break; sleep 0.1; done
"$quenda" --dir "$work" probe --add >/dev/null 2>&1 || true
found=$("$quenda" --dir "$work" list | wc -l)
[ "$found" -eq "$count" ] || { echo "the probe found $found of $count devices" >&2; exit 1; }
# Stored credentials for every device, as a get with --user/--password leaves them.
awk '{ printf "\r\n[%d]\r\nMAC : %s \r\nID : bench \r\nPassword : bench \r\n", NR, toupper($2) }' \
  "$work/fleet.txt" >"$work/pwd.ini"
chmod 600 "$work/pwd.ini"

"$quenda" --dir "$work" serve --listen 127.0.0.1:9162 --interval 30 2>"$work/serve.log" &
serve_pid=$!
for _ in $(seq 1200); do grep -q "First poll cycle done" "$work/serve.log" && break; sleep 0.1; done
grep -q "First poll cycle done" "$work/serve.log" || { echo "no first cycle:" >&2; tail "$work/serve.log" >&2; exit 1; }
grep "First poll cycle done" "$work/serve.log"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$serve_pid/stat"; }
start_ticks=$(cpu_ticks)
sleep "$seconds"
end_ticks=$(cpu_ticks)
cycles=$(curl -s 127.0.0.1:9162/metrics | awk '$1 == "quenda_poll_cycles_total" { print $2 }')
last=$(curl -s 127.0.0.1:9162/metrics | awk '$1 == "quenda_poll_cycle_duration_seconds" { print $2 }')
scrape=$(curl -s -o "$work/metrics" -w '%{time_total}' 127.0.0.1:9162/metrics)
echo "scrape of /metrics: $(wc -c <"$work/metrics") bytes in ${scrape} s; last poll cycle ${last} s; ${cycles} cycles"

hz=$(getconf CLK_TCK)
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v s="$seconds" -v n="$count" 'BEGIN {
  cpu = t / hz
  printf "serve polling %d devices every 30 s: %.2f s CPU in %d s = %.3f %% of a core (limit 2 %%)\n",
         n, cpu, s, 100 * cpu / s
  exit (100 * cpu / s < 2) ? 0 : 1
}'
