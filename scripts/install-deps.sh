#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need, only those
# that are missing. Runs as root, or through sudo when it is there.
set -euo pipefail

usage() {
  echo "usage: bash scripts/install-deps.sh"
  echo "Installs the Debian 12 packages that building and testing need, only those"
  echo "that are missing (apt-get, as root or through sudo). It takes no arguments."
}
if [ $# -gt 0 ]; then
  if [ "$1" = -h ] || [ "$1" = --help ]; then
    usage
    exit 0
  fi
  echo "install-deps.sh: unknown argument $1" >&2
  usage >&2
  exit 2
fi

packages=(
  build-essential cmake ninja-build ccache pkgconf git
  clang libclang-rt-14-dev llvm
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev
  qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev
  qt6-websockets-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-5compat-dev qt6-base-private-dev libgl-dev librsvg2-bin adwaita-icon-theme
  zlib1g-dev libhunspell-dev hunspell-en-us libarchive-dev libbenchmark-dev
  fonts-dejavu-core libxml2-utils python3 zip unzip xvfb xauth openbox x11-utils libxcb1-dev libxtst-dev
  libcups2-dev cups-daemon poppler-utils gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  tinyproxy microsocks openssl
  x11-common
  imagemagick fonts-font-awesome fonts-liberation2
  python3-aiosmtpd
  python3-websockets nodejs node-ws curl
  xdotool
  gdb
  hunspell
  ksh
  tcsh
  acl attr
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: these packages are missing: ${missing[*]}" >&2
    echo "install-deps.sh: installing them needs root, and there is no sudo here:" \
      "run 'bash scripts/install-deps.sh' as root, then this command again" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
