#!/usr/bin/env bash
# Installs every Debian package Kestrovan Dash needs to build, run and test.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang clang-format
  # window, GL, headless GL
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  xvfb xauth
  # the scripted window session: keys and clicks into the window, and screen grabs
  xdotool imagemagick
  # physics, sound, text
  libbullet-dev libbox2d-dev libopenal-dev libfreetype-dev libharfbuzz-dev libfribidi-dev libunibreak-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  # storage, network, formats
  libsqlite3-dev sqlite3 libpq-dev postgresql libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libturbojpeg0-dev libstb-dev libenet-dev libcpp-httplib-dev libfmt-dev
  # the run proofs the game posts to the score server are zstd-compressed replays
  libzstd-dev
  # the score server keeps only the SHA-256 of a progress recovery code
  libssl-dev
  # desktop notifications (sd-bus; tests run a session bus of their own) and screen recording
  libsystemd-dev dbus dbus-daemon libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev python3
  # ffprobe checks the recordings the tests make
  ffmpeg
  # the race over a bad link: loss (nftables) and delay (vde) between network namespaces
  iproute2 nftables vde-switch vde-wirefilter
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Refresh the package lists when they are missing or older than a day.
if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*Packages*' -mmin -1440 2>/dev/null | head -n 1)" ]; then
  $sudo apt-get update -q
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
