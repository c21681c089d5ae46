#!/bin/sh
# Runs every benchmark (each bench/bench_*.cpp) once, with small sizes and
# few runs, and fails when one does not complete: an error, a crash, or no
# end within 5 minutes. So none of them rots. Its figures are not the
# README's, which come from full runs on a quiet machine. Expects the build
# of tools/build.sh.
set -eu
cd "$(dirname "$0")/.."
bench=build/bench
export LANG=C.UTF-8 QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

for source in bench/bench_*.cpp; do
  name="$(basename "$source" .cpp)"
  case "$name" in
    bench_download) set -- "$bench/$name" 20 2 1 ;;
    bench_md5) set -- "$bench/$name" build/app/tq_toolbox 3 ;;
    bench_startup) set -- tools/on-xvfb.sh "$bench/$name" 3 ;;
    bench_updater) set -- "$bench/$name" "$bench" /dev/shm 1 ;;
    *) set -- "$bench/$name" ;;
  esac
  echo "== $*"
  timeout 300 "$@" || { echo "bench-smoke.sh: $name did not complete" >&2; exit 1; }
done
