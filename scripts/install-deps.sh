#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, and only those missing.
# Runs as root (CI, containers) or through sudo when it is there. With --fuzz it also installs clang
# and its libFuzzer runtime, which `make fuzz` needs.
set -euo pipefail

packages=(
  g++ make cmake ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev
  zlib1g-dev libdeflate-dev libpng-dev libtiff-dev libjpeg-dev libgif-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev libwebkit2gtk-4.0-dev
  libwxgtk-media3.2-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-x gstreamer1.0-tools
  libwmf-dev libemf2svg-dev librsvg2-dev fonts-urw-base35
  xvfb xauth openbox
  poppler-utils
  zip unzip pigz python3
  fonts-ipafont-gothic fonts-ipafont-mincho
  libmicrohttpd-dev
  libavformat-dev libavutil-dev
  chromium chromium-driver python3-selenium
)

if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists; update once, then install.
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
