#!/bin/sh
# Fails when a test binary leaves a process of its own behind, or does not end as its tests did. Runs each case
# given (binary, filter, expected exit status) under the reaper, which names every process the binary left alive
# and kills it. Disabled cases run too (those that leave a process on purpose).
#   check-no-process-left.sh REAPER BINARY FILTER STATUS [BINARY FILTER STATUS...]
reaper=$1
shift
report=$(mktemp) || exit 1
trap 'rm -f "$report"' EXIT
failed=0
while [ $# -ge 3 ]; do
  binary=$1 filter=$2 expected=$3
  shift 3
  "$reaper" --report "$report" "$binary" --gtest_also_run_disabled_tests --gtest_filter="$filter" > /dev/null 2>&1
  status=$?
  left=$(grep -c . "$report")
  sed "s/^/$filter: left alive: /" "$report"
  echo "$filter: exit status $status (expected $expected), $left process(es) left alive"
  if [ "$status" != "$expected" ] || [ "$left" != 0 ]; then failed=1; fi
done
exit $failed
