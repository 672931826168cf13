#!/usr/bin/env bash
# `quenda trap-log` printing a large daily log (default 100 MiB of trap records) against
# `cat` of the same file, both to /dev/null, alternately, five runs each after a warm-up:
# median wall time and peak memory, and the same for `--find` of a text in one record in a
# thousand. No network. Run by hand:
#   bench/trap_log_print_vs_cat.sh [BUILD_DIR] [MIB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
mib=${2:-100}
quenda=$build/src/cli/quenda
[ -x "$quenda" ] || { echo "missing $quenda (build it)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/trap/others"
log=$work/trap/others/20261212.txt
awk -v bytes=$((mib * 1024 * 1024)) 'BEGIN {
  ORS = ""; n = 0; size = 0
  while (size < bytes) {
    port = n % 8 + 1
    alarm = n % 1000 == 0 ? "Rare alarm" : "DCD changed"
    r = sprintf(" \r\n[ Trap-V2 ]\r\nIP : 127.0.0.%d\r\nSysUpTime : 0:00:%02d.00\r\nTrapOID : Port Event Alarm Notification\r\nPort : %d\r\nPort Title : Port %d\r\nPort Alarm Description : %s\r\nTime : Sat Dec 12 10:%02d:%02d 2026 \r\n", 10 + n % 20, n % 60, port, port, alarm, n % 60, n % 60)
    print r; size += length(r); n++
  }
}' > "$log"

# figures CMD...: "wall_seconds peak_kib" of one run, output to /dev/null.
figures() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true; cat "$work/time"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

compare() {
  local label=$1; shift
  local a=() b=() ma=() mb=()
  figures "$@" >/dev/null; figures cat "$log" >/dev/null
  for _ in 1 2 3 4 5; do
    read -r wall peak <<<"$(figures "$@")"; a+=("$wall"); ma+=("$peak")
    read -r wall peak <<<"$(figures cat "$log")"; b+=("$wall"); mb+=("$peak")
  done
  local wa wb pa pb
  wa=$(printf '%s\n' "${a[@]}" | median); wb=$(printf '%s\n' "${b[@]}" | median)
  pa=$(printf '%s\n' "${ma[@]}" | median); pb=$(printf '%s\n' "${mb[@]}" | median)
  awk -v l="$label" -v wa="$wa" -v wb="$wb" -v pa="$pa" -v pb="$pb" 'BEGIN {
    printf "| %s | %.3f | %.3f | %.1f | %.1f | %.1f |\n", l, wa, wb, (wb > 0 ? wa / wb : 0), pa / 1024, pb / 1024 }'
}

echo "A daily log of $(du -m "$log" | cut -f1) MiB:"
echo
echo "| command | wall (s) | cat wall (s) | ratio | peak RSS (MiB) | cat peak RSS (MiB) |"
echo "|---|---|---|---|---|---|"
compare "trap-log others" "$quenda" --dir "$work" trap-log others --date 2026-12-12
compare "trap-log others --find 'Rare alarm'" "$quenda" --dir "$work" trap-log others --date 2026-12-12 --find "Rare alarm"
