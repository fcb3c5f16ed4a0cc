#!/usr/bin/env bash
# Installs the Debian packages ToneWright builds and tests with, when missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev ccache libexpat1-dev)
# The fuzz targets: clang, and its runtime libraries, which hold libFuzzer
# (-fsanitize=fuzzer) and are only recommended by clang, so never installed
# with --no-install-recommends unless named.
packages+=(clang libclang-rt-14-dev)
# lld links the sanitized test programs several times faster than ld.bfd.
packages+=(lld)
# Audio: the JACK and ALSA backends, and the JACK server the audio tests start.
packages+=(libjack-jackd2-dev libasound2-dev jackd2)
# Drawing: Cairo and pixman, Pango with fontconfig, libpng, libjpeg, and the DejaVu faces
# the text tests measure with.
packages+=(libcairo2-dev libpixman-1-dev libpango1.0-dev libpng-dev libjpeg-dev fonts-dejavu-core)
# The zlib compression engine module.
packages+=(zlib1g-dev)
# The script engine module: Lua 5.4 for skin scripts.
packages+=(liblua5.4-dev)
# Dates and times in the user's locale.
packages+=(libicu-dev)
# Networking: TLS for "https" URLs.
packages+=(libssl-dev)
# Windows on X11: Xlib with the shape, fixes, randr and cursor extensions, and
# for the tests an Xvfb server with its keymap compiler and XTest for
# synthetic input.
packages+=(libx11-dev libxext-dev libxfixes-dev libxrandr-dev libxcursor-dev libxtst-dev xvfb x11-xkb-utils xkb-data)
# The player's system icons: a theme with PNG icons and the MIME database
# that maps file names to them (the tests write their own themes).
packages+=(adwaita-icon-theme shared-mime-info)
# A window manager the player's window tests run under (openbox).
packages+=(openbox)
# Real VST 2 instruments the end-to-end tests play besides the stand-in:
# Nekobi (dpf-plugins-vst), amsynth's VST 2 build (amsynth), LSP's trigger
# (lsp-plugins-vst) and ZynAddSubFX (zynaddsubfx-vst). Optional: when one
# cannot be installed the script goes on and the tests with it skip, saying
# why.
optional=(dpf-plugins-vst amsynth lsp-plugins-vst zynaddsubfx-vst)
# PipeWire with its JACK library, its tools, the session manager and the
# session bus it needs: the tests that play the player on a PipeWire graph
# of their own. Optional too: without them those tests skip, saying why.
optional+=(pipewire pipewire-jack pipewire-bin wireplumber dbus)
# The packages of the list that are not installed, in missing.
find_missing() {
  missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
find_missing "${packages[@]}"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
find_missing "${optional[@]}"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing (optional): ${missing[*]}"
  $sudo apt-get update -q || true
  # One at a time: a package that cannot be installed keeps no other out.
  for p in "${missing[@]}"; do
    if ! $sudo apt-get install -y -q --no-install-recommends "$p"; then
      echo "Could not install $p: the tests with it will skip" >&2
    fi
  done
fi
