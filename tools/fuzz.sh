#!/bin/sh
# Builds the libFuzzer targets into build-fuzz/ with clang and runs each for
# the given seconds (default 30) from its committed seed corpus
# fuzz/corpus/<name>/. New inputs go to build-fuzz/found/<name>/, findings to
# build-fuzz/artifacts/; the committed corpus is left as it is. Fails on the
# first target that crashes, hangs or breaks a check.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-30}"
tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_FUZZ=ON
cmake --build build-fuzz
mkdir -p build-fuzz/artifacts
for source in fuzz/fuzz_*.cpp; do
  target="$(basename "$source" .cpp)"
  name="${target#fuzz_}"
  mkdir -p "build-fuzz/found/$name"
  echo "== $target: $seconds s from fuzz/corpus/$name"
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" \
    "build-fuzz/found/$name" "fuzz/corpus/$name" 2>"build-fuzz/$name.log" || {
    tail -n 60 "build-fuzz/$name.log"
    exit 1
  }
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^stat::runs_without_connection" "build-fuzz/$name.log" || true
done
