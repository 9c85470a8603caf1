#!/usr/bin/env bash
# Builds the fuzz targets of the readers of outside input and of the local content server (fuzz/) with clang's
# libFuzzer and sanitizers into build-fuzz/ and runs each on FUZZ_RUNS inputs (300000 by default; the
# application's reply readers, the content server and the picture reader, whose inputs cost more, on FUZZ_SLOW_RUNS, 20000), at most
# FUZZ_SECONDS seconds (60 by default), starting from the seeds in fuzz/seeds/. A fixed seed and a fixed count of
# inputs make a run repeatable, so the same checkout passes or fails alike on every machine; set FUZZ_SEED to
# explore further.
# A crash, a sanitizer report, an input slower than 30 s or above 2 GB fails the script. Without clang
# and libFuzzer it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:-300000}"
slow_runs="${FUZZ_SLOW_RUNS:-20000}"
seed="${FUZZ_SEED:-1}"

probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer is not installed; fuzz targets skipped"
  exit 0
fi

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"${FUZZ_JOBS:-3}"

for target in property_list keyed_archive json_records app_replies content_server request_gate community_records \
    messaging_frames contacts_replies messaging_requests picture_header; do
  # A fresh corpus each time, so that a run here repeats a run on a clean checkout.
  target_runs="$runs"
  [[ "$target" == app_replies || "$target" == content_server || "$target" == picture_header ]] && target_runs="$slow_runs"
  corpus="build-fuzz/corpus/$target"
  rm -rf "$corpus" && mkdir -p "$corpus"
  echo "fuzz: $target on ${target_runs} inputs (seed ${seed})"
  started=$SECONDS
  # Leaks are not checked: a crafted archive may make object graphs with
  # reference cycles that shared ownership cannot free; the run looks for crashes, hangs and runaway memory.
  if ! ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz_$target -seed="$seed" -runs="$target_runs" -detect_leaks=0 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=0 \
      -artifact_prefix="build-fuzz/$target-" "$corpus" "fuzz/seeds/$target" >"build-fuzz/$target.log" 2>&1; then
    tail -n 40 "build-fuzz/$target.log"
    echo "fuzz: $target failed; the input is kept as build-fuzz/$target-*"
    exit 1
  fi
  echo "fuzz: $target ran $(grep -o 'Done [0-9]* runs' "build-fuzz/$target.log" | tail -n 1 | cut -d' ' -f2) inputs in $((SECONDS - started)) s"
done
