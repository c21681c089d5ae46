#!/bin/sh
# Builds the tests labelled "threads" (tests/CMakeLists.txt) into build-tsan/
# with ThreadSanitizer and runs them.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_TSAN=ON
tests="$(ctest --test-dir build-tsan -N -L threads | sed -n 's/^ *Test *#[0-9]*: *//p')"
[ -n "$tests" ] || { echo "no test carries the label threads" >&2; exit 1; }
# shellcheck disable=SC2086  # one target a word
cmake --build build-tsan --target $tests
ctest --test-dir build-tsan --output-on-failure -L threads -j "$(nproc)"
