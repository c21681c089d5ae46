#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Only what is missing is installed; a machine that has everything is left alone.
# libqt6gui6 carries the JPEG image plugin (imageformats/libqjpeg.so) that
# decodes the content's pictures. python3 and python3-pil run the content
# generators (tools/gen_content.py). fonts-liberation2 draws "Arial" by its
# metric twin Liberation Sans on every machine. libssl-dev gives the digest
# OpenSSL's MD5; dbus-daemon gives each test on an X server of its own a
# session bus of its own (dbus-run-session); desktop-file-utils checks the
# installed desktop entry.
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-image-formats-plugins libgl-dev
  libqt6gui6
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
  xvfb xauth openbox libxcb1-dev dbus-daemon fonts-arphic-uming fonts-wqy-zenhei fonts-liberation2
  desktop-file-utils
  python3 python3-pil
  clang libclang-rt-14-dev curl
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# The unprivileged user that CI runs the suite as a second time
# (tools/test-as-user.sh). Only root makes it; no other run needs it.
if [ "$(id -u)" -eq 0 ] && ! id tq-tests >/dev/null 2>&1; then
  useradd --create-home --shell /usr/sbin/nologin tq-tests
fi
