#!/usr/bin/env bash
# Checks that every source of the build tree (the program, the platform, the content server, the tools, the tests
# and the benchmarks) compiles on its own, outside its unity batch, with each compiler given: a syntax-only pass
# of each source with its target's flags and precompiled header (cmake/SourcesAlone.cmake). It catches a missing
# include, a lambda capturing a structured binding and the like, which a batch hides. Needs build/ built
# (scripts/build.sh): the generated sources and moc files come from it. A second run checks only what changed.
# clang's pass costs about a quarter of gcc's, which CI cannot afford; both read the same headers, so a missing
# include shows in either, and `g++` checks gcc's own rules when asked for.
#   scripts/check-sources-alone.sh [compiler...]     (default: clang++; SOURCES_ALONE_JOBS: parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
compilers=("$@")
[ ${#compilers[@]} -eq 0 ] && compilers=(clang++)
jobs="${SOURCES_ALONE_JOBS:-$(nproc)}"

if [ ! -f build/compile_commands.json ]; then
  echo "check-sources-alone: build/ is not configured; run scripts/build.sh first" >&2
  exit 1
fi
failed=0
for compiler in "${compilers[@]}"; do
  out="build/sources-alone/${compiler}"
  cmake -DBUILD_DIR="$PWD/build" -DCOMPILER="$compiler" -DOUT="$PWD/$out" -P cmake/SourcesAlone.cmake >/dev/null
  echo "check-sources-alone: every source alone with $compiler"
  ninja -C "$out" -k 0 -j "$jobs" --quiet || failed=1
done
exit $failed
