#!/usr/bin/env bash
# Shows that the test suite passes on every run and leaves no process behind: runs the whole suite (ctest, as
# scripts/test.sh does) RUNS times in a row (default 10) while a busy loop on every core competes with it, then once
# more pinned to two cores, as CI has them. Each run goes under build/tests/vorla_test_reaper, to which every
# process the run leaves comes when its parent goes (test binaries, the web engine's helpers, content servers, the
# keyring cases' dbus-daemon and gnome-keyring-daemon): after the run it names them and kills them. The script lists
# each run's failed tests and leftovers and at the end sums up; the status is non-zero if a run failed or left a
# process. Builds nothing: run scripts/build.sh first. Logs go to build/stress/.
#   scripts/stress-tests.sh [RUNS [CTEST OPTIONS...]]     (e.g. `3 -R Search` runs only the tests named so, 3 times)
#   STRESS_PINNED_CORES=0,1 (the two cores of the last run; STRESS_PINNED_CORES= leaves that run out)
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
shift $(($# > 0 ? 1 : 0))
options=("$@")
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

summary=()
bad=0
# runSuite NAME [COMMAND PREFIX...]: one whole run of the suite.
runSuite() {
  local name=$1
  shift
  local log="$logs/$name.log" leftovers="$logs/$name.left" failedList="build/Testing/Temporary/LastTestsFailed.log"
  rm -f "$failedList"
  local start=$SECONDS
  (cd build && "$@" tests/vorla_test_reaper --report "$leftovers" \
    ctest -j"$("$@" nproc)" --timeout 300 --output-on-failure "${options[@]}" > "$log" 2>&1)
  local status=$? seconds=$((SECONDS - start))
  local failed=()
  [ -f "$failedList" ] && mapfile -t failed < <(sed 's/^[0-9]*://' "$failedList")
  local left
  [ -s "$leftovers" ] && left=$(grep -c . "$leftovers") || left=0
  local lines=("$name: ${seconds} s, ctest status $status, ${#failed[@]} failed, $left process(es) left alive")
  for test in "${failed[@]}"; do lines+=("  failed: $test"); done
  if [ "$left" != 0 ]; then
    while read -r process; do lines+=("  left alive: $process"); done < "$leftovers"
  fi
  printf '%s\n' "${lines[@]}"
  summary+=("${lines[@]}")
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
