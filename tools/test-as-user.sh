#!/bin/sh
# Runs the whole test suite of build/ once more, as the unprivileged user
# tq-tests that tools/install-deps.sh makes, so that the cases a run as root
# must skip (read-only folders, which root writes all the same) run as well.
# Run as any other user, it has nothing to add: the suite already ran as one.
set -eu
cd "$(dirname "$0")/.."
user=tq-tests
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: tools/test.sh has already run the suite as an unprivileged user"
  exit 0
fi
if ! id "$user" >/dev/null 2>&1; then
  echo "there is no user $user: tools/install-deps.sh, run as root, makes it" >&2
  exit 1
fi
if ! runuser -u "$user" -- test -r build/CTestTestfile.cmake; then
  echo "$user cannot read $(pwd)/build: put the tree where every user may read it" >&2
  exit 1
fi
# CTest writes its logs below build/Testing, the tests' runtime folder is
# build/xdg-runtime, and test_install's cmake --install writes its manifest
# build/install_manifest.txt: these are the user's for this run, and given
# back after. The tests' temp files go to a folder of the user's own.
mkdir -p build/Testing
touch build/install_manifest.txt
owner="$(stat -c %u:%g build)"
tmp="$(mktemp -d)"
chown "$user" "$tmp"
handed="build/Testing build/xdg-runtime build/install_manifest.txt"
chown -R "$user" $handed
trap 'chown -R "$owner" $handed; rm -rf "$tmp"' EXIT
runuser -u "$user" -- env TMPDIR="$tmp" ctest --test-dir build --output-on-failure -j "$(nproc)"
