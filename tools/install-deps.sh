#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Safe to run again: it asks apt only for what is missing.
set -euo pipefail

# Build tools and test frameworks.
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)
# Libraries the code links against.
PACKAGES+=(
  libglib2.0-dev zlib1g-dev libtomcrypt-dev nlohmann-json3-dev
  libcurl4-openssl-dev
  libopenal-dev libalut-dev libmpg123-dev
  libsdl2-dev libglew-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils libx11-dev
  libgtk-3-dev
  libjpeg62-turbo-dev libstb-dev
  libfreetype-dev ttf-bitstream-vera
)
# Headless display for the window and end-to-end tests, and the X test
# extension with which the pointer tests press buttons.
PACKAGES+=(
  xvfb xauth xdotool libxtst-dev
)
# A proportional X core font on Xvfb's font path: SDL draws its message box
# (the alert when GTK cannot start) with one, and without it shows no box.
# Many machines have one anyway (a desktop's X fonts, Ghostscript's fonts
# with ImageMagick); with it here every test display shows the box, and the
# tests answer it alike everywhere.
PACKAGES+=(
  xfonts-75dpi
)
# Clipboard exchange and a private message bus for the system-service tests.
PACKAGES+=(
  xclip dbus dbus-x11 libglib2.0-bin
)
# Sound fixtures made by the tests.
PACKAGES+=(
  lame sox
)
# The layout check of ./test.sh (clang-format and git-clang-format).
PACKAGES+=(
  clang-format
)
# The loaders' fuzz harnesses: clang with its libFuzzer and sanitizer runtimes.
PACKAGES+=(
  clang libclang-rt-14-dev
)
# The asset generator: drawing, SVG rendering and Debian's public-domain flags.
PACKAGES+=(
  libcairo2-dev librsvg2-dev iso-flags-svg
)
# The https server of the online tests, with a certificate made at test time.
PACKAGES+=(
  openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${SUDO[@]}" apt-get update
  "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
