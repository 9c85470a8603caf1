#!/bin/sh
# Fails when a test binary leaves a process of its own behind, or does not end as its tests did. Runs each case
# given (binary, filter, expected exit status) with a marker in its environment, which every process it starts
# inherits, then looks for live processes that carry the marker: each is named, killed, and fails the check.
# Disabled cases run too (those that leave a process on purpose).
#   check-no-process-left.sh BINARY FILTER STATUS [BINARY FILTER STATUS...]
failed=0
while [ $# -ge 3 ]; do
  binary=$1 filter=$2 expected=$3
  shift 3
  marker="VORLA_LEFT_BEHIND_CHECK=$$.$(date +%s%N)"
  env "$marker" "$binary" --gtest_also_run_disabled_tests --gtest_filter="$filter" > /dev/null 2>&1
  status=$?
  left=0
  for environ in $(grep -l -s -a -z -x "$marker" /proc/[0-9]*/environ); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    echo "$filter: left behind: $pid $(tr '\0' ' ' < "/proc/$pid/cmdline" 2> /dev/null)"
    kill -KILL "$pid" 2> /dev/null
    left=$((left + 1))
  done
  echo "$filter: exit status $status (expected $expected), $left process(es) left"
  if [ "$status" != "$expected" ] || [ "$left" != 0 ]; then failed=1; fi
done
exit $failed
