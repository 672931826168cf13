#!/usr/bin/env bash
# A probe on three interfaces with 700 virtual devices spread over them (234, 233 and 233), inside
# namespaces of its own built by scripts/netns-sites: runs bench_probe_fleet's site benchmark,
# which must list all 700 within the 5-s window as a probe on one interface does.
#   bench/probe_sites.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [ -z "${QUENDA_NETNS_SITES:-}" ]; then
  exec "$root/scripts/netns-sites" run "$0" "$build"
fi
sites=$QUENDA_NETNS_SITES
"$sites" up 3
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$sites" down || true
  rm -rf "$work"
}
trap cleanup EXIT
for k in 1 2 3; do
  count=$((k == 1 ? 234 : 233))
  net=127.$((9 + k))
  addresses=()
  : >"$work/fleet$k.txt"
  for i in $(seq 1 "$count"); do
    address=$net.$((1 + i / 250)).$((i % 250 + 1))
    addresses+=("$address")
    printf '%s 02:52:%02x:00:%02x:%02x 50 1.4 2 site%d-%d\n' "$address" "$k" $((i / 256)) $((i % 256)) "$k" "$i" \
      >>"$work/fleet$k.txt"
  done
  "$sites" address "$k" "${addresses[@]}"
  mkdir -p "$work/site$k"
  mkfifo "$work/out$k"
  "$sites" exec "$k" "$build/src/devsim/quenda-devsim" --dir "$work/site$k" --data "$root/data" \
    --fleet "$work/fleet$k.txt" --exit-after 300 >"$work/out$k" 2>"$work/site$k.log" &
  pids+=($!)
  # The fleet says it listens before the probe goes out; its output is read to its end.
  exec {out}<"$work/out$k"
  ready=
  while IFS= read -r -u "$out" line; do
    case $line in *"devices on UDP port"*) ready=1; break ;; esac
  done
  [ -n "$ready" ] || { cat "$work/site$k.log" >&2; exit 1; }
  cat <&"$out" >/dev/null &
done
"$build/bench/bench_probe_fleet" --benchmark_filter=Sites
