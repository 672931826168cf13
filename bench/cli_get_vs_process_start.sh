#!/usr/bin/env bash
# Command-line get benchmark: `quenda get` of a local virtual device against two yardsticks
# that start a process and read the same files of the working directory (device list,
# credentials, catalogue, definition file, settings): `cat` of those files, and `quenda list`
# (the same program, which reads the device list and credentials and sends nothing). Runs
# alternate A B C A B C ... and the medians and their ratios are printed. Run by hand, in its
# own network namespace (it re-runs itself inside one):
#   bench/cli_get_vs_process_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-31}

if [ -z "${QUENDA_BENCH_IN_NETNS:-}" ]; then
  export QUENDA_BENCH_IN_NETNS=1
  exec "$root/scripts/netns-run" "$0" "$build" "$runs"
fi

quenda=$build/src/cli/quenda
devsim=$build/src/devsim/quenda-devsim
for program in "$quenda" "$devsim"; do
  [ -x "$program" ] || { echo "missing $program (build it first)" >&2; exit 2; }
done

work=$(mktemp -d)
fleet_pid=
cleanup() {
  [ -n "$fleet_pid" ] && kill "$fleet_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$root"/data/prodid.ini "$root"/data/*.dcf "$root"/data/settings.txt "$work"/
"$devsim" --dir "$work" --data "$root/data" --demo --exit-after 600 >"$work/fleet.out" 2>&1 &
fleet_pid=$!
for _ in $(seq 50); do grep -q "devices on UDP port" "$work/fleet.out" && break; sleep 0.1; done
"$quenda" --dir "$work" probe --add >/dev/null 2>&1
device=127.0.1.1
"$quenda" --dir "$work" get "$device" --user bench --password bench >/dev/null 2>&1 || true
files=("$work/Registration.txt" "$work/pwd.ini" "$work/prodid.ini" "$work/QX400_2.1.dcf" "$work/settings.txt")

elapsed_us() {  # runs the command, prints its wall time in microseconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

get_times=() cat_times=() list_times=()
for _ in $(seq "$runs"); do
  get_times+=("$(elapsed_us "$quenda" --dir "$work" get "$device")")
  cat_times+=("$(elapsed_us cat "${files[@]}")")
  list_times+=("$(elapsed_us "$quenda" --dir "$work" list)")
done
"$quenda" --dir "$work" get "$device" >/dev/null || { echo "the get failed" >&2; exit 1; }

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
get=$(median "${get_times[@]}")
cat_=$(median "${cat_times[@]}")
list=$(median "${list_times[@]}")
echo "runs: $runs each, medians of wall time"
printf '%-44s %8s us\n' "quenda get $device (whole configuration)" "$get" "cat of the same five files" "$cat_" \
  "quenda list (same program, same files)" "$list"
awk -v g="$get" -v c="$cat_" -v l="$list" 'BEGIN {
  printf "ratio get / cat of the files:  %.1fx\n", g / c
  printf "ratio get / quenda list:       %.1fx\n", g / l }'
