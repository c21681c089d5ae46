#!/bin/sh
# Builds the program and runs the whole test suite through CTest.
set -eu
cd "$(dirname "$0")/.."
tools/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
