#!/usr/bin/env bash
# Shows that the test suite passes on every run and leaves no process behind: runs the whole suite (ctest, as
# scripts/test.sh does) RUNS times in a row (default 10) while a busy loop on every core competes with it, then once
# more pinned to two cores, as CI has them. After each run it lists the tests that failed and every process the run
# left alive: each process a run starts carries a mark in its environment (test binaries, the web engine's helpers,
# content servers, the keyring cases' dbus-daemon and gnome-keyring-daemon), so that those of this run are found and
# no one else's. It kills them, and at the end sums up; the status is non-zero if a run failed or left a process.
# Builds nothing: run scripts/build.sh first. Logs go to build/stress/.
#   scripts/stress-tests.sh [RUNS]
#   STRESS_PINNED_CORES=0,1 (the two cores of the last run; STRESS_PINNED_CORES= leaves that run out)
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
pinned="${STRESS_PINNED_CORES-0,1}"
logs="$PWD/build/stress"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen

loaders=()
stopLoad() {
  for pid in "${loaders[@]}"; do kill "$pid" 2> /dev/null; done
  for pid in "${loaders[@]}"; do wait "$pid" 2> /dev/null; done
  loaders=()
}
trap stopLoad EXIT
trap 'exit 130' INT TERM
startLoad() {
  for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    loaders+=("$!")
  done
}

# The processes alive that carry `mark` in their environment.
marked() {
  grep -l -s -a -z -x "$1" /proc/[0-9]*/environ | sed -E 's|^/proc/([0-9]+)/environ$|\1|'
}

# Reports and kills what the run marked `mark` left; prints their count last.
endLeftovers() {
  local mark=$1 pid count=0
  local found
  found=$(marked "$mark")
  # A process that was on its way out when the run ended is given a moment.
  [ -n "$found" ] && sleep 2
  for pid in $(marked "$mark"); do
    echo "  left alive: $pid $(tr '\0' ' ' < "/proc/$pid/cmdline" 2> /dev/null | cut -c1-200)" >&2
    kill -KILL "$pid" 2> /dev/null
    count=$((count + 1))
  done
  echo "$count"
}

summary=()
bad=0
# runSuite NAME [COMMAND PREFIX...]: one whole run of the suite.
runSuite() {
  local name=$1
  shift
  local mark="VORLA_STRESS_RUN=$$.$name" log="$logs/$name.log" failedList="build/Testing/Temporary/LastTestsFailed.log"
  rm -f "$failedList"
  local start=$SECONDS
  (cd build && env "$mark" "$@" ctest -j"$("$@" nproc)" --timeout 300 --output-on-failure > "$log" 2>&1)
  local status=$? seconds=$((SECONDS - start))
  local failed=()
  [ -f "$failedList" ] && mapfile -t failed < <(sed 's/^[0-9]*://' "$failedList")
  local left
  left=$(endLeftovers "$mark")
  local line="$name: ${seconds} s, ctest status $status, ${#failed[@]} failed, $left process(es) left"
  echo "$line"
  for test in "${failed[@]}"; do echo "  failed: $test"; done
  summary+=("$line")
  for test in "${failed[@]}"; do summary+=("  failed: $test"); done
  if [ "$status" != 0 ] || [ "${#failed[@]}" != 0 ] || [ "$left" != 0 ]; then bad=$((bad + 1)); fi
}

startLoad
echo "$(nproc) busy loops started; $runs runs of the suite beside them (logs in $logs)"
for run in $(seq "$runs"); do runSuite "loaded-$run"; done
stopLoad
if [ -n "$pinned" ]; then
  echo "one run on cores $pinned alone, as CI"
  runSuite "cores-$pinned" taskset -c "$pinned"
fi

echo
echo "Summary:"
printf '%s\n' "${summary[@]}"
total=$((runs + (${#pinned} > 0 ? 1 : 0)))
echo "$((total - bad)) of $total runs passed and left nothing alive"
[ "$bad" = 0 ]
