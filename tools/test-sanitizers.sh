#!/bin/sh
# Builds the program and the whole test suite into build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test there.
# The only suppressions are for leaks inside Qt WebEngine and fontconfig
# (tools/sanitizers/lsan-third-party.supp, applied by tests/CMakeLists.txt).
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_SANITIZE=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
