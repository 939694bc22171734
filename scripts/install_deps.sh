#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need.
set -euo pipefail

packages=(
  # tool chain
  build-essential cmake ninja-build ccache mold pkg-config git
  clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # UI toolkit, coroutines, network, secure store
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-httpserver-dev qcoro-qt6-dev qtkeychain-qt6-dev
  libgl-dev libxkbcommon-dev
  # 3D renderer and its allocator
  libfilament-dev libfilament-tools libx11-dev libgoogle-perftools-dev libtcmalloc-minimal4
  # the X input properties: the pointer devices' natural-scrolling setting
  libxi-dev
  # whether a compositor runs: the menus' rounded corners need one
  libxcb1-dev
  # maths, JSON, images, archives, codes, digests
  libglm-dev nlohmann-json3-dev libpng-dev libjpeg62-turbo-dev libexif-dev liblcms2-dev
  libzip-dev libqrencode-dev libzxing-dev libssl-dev
  # sparse Cholesky: the puppet solver's factored systems (header-only)
  libeigen3-dev
  # vector lanes for the distortion filters' places (header-only)
  libxsimd-dev
  # media, RAW, text recognition, fonts
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libx264-dev
  libraw-dev libtesseract-dev tesseract-ocr-eng libfontconfig-dev libfreetype-dev
  fonts-dejavu-core
  # face landmarks: the face detector and its 68-point shape predictor
  libdlib-dev libdlib-data
  # benchmark peer
  libopencv-imgproc-dev
  # display for the renderer and whole-program tests
  xvfb xauth libgl1-mesa-dri libglx-mesa0 x11-utils xdotool imagemagick
  # a window manager for the whole-program look test; the desktops' own file choosers (GTK's
  # platform theme and the XDG desktop portal), which the program uses where a desktop offers one
  openbox qt6-gtk-platformtheme qt6-xdgdesktopportal-platformtheme
  # real peers used by the tests
  ffmpeg unzip zip zbar-tools qrencode libharfbuzz-bin jq python3 python3-svgelements python3-pil pngcheck
  # a keyring on a private session bus for the secure-store test
  dbus gnome-keyring
  # peers of the design engine's tests and benchmarks
  liblcms2-utils             # transicc and tificc: colour conversions through ICC profiles
  libimage-exiftool-perl     # exiftool: EXIF and ICC tags written into exported pictures
  libgs-common               # Ghostscript's standard ICC profiles (sRGB, CMYK)
  colord-data                # the desktop's standard ICC profiles
  qt6-image-formats-plugins  # WebP, TIFF and other formats read by Qt
  python3-opencv             # reference kernels: blurs, morphology, warps, resampling
  python3-numpy              # arrays for the Python references
  python3-scipy              # reference filters, interpolation and triangulation
  python3-skimage            # reference colour spaces, contours and image measures
  python3-shapely            # reference polygon areas, unions and offsets
  librsvg2-bin               # rsvg-convert: reference renderings of SVG paths
  fonttools                  # ttx and the fontTools library: font tables
  fonts-noto-cjk             # CJK faces for text layout and font fallback
  libharfbuzz-dev            # benchmark peer: text shaping
  libqhull-dev               # benchmark peer: convex hulls and Delaunay triangulation
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
# Node.js and npm may come from another repository with npm bundled: take Debian's only when absent.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The icon and brand fonts come pinned from the npm registry.
bash "$(dirname "$0")/fetch_fonts.sh"
# The glTF validator that checks the generated Showcase models, pinned from the npm registry.
bash "$(dirname "$0")/../assets/showcase/validator/install.sh"
# The MCP client SDK that the endpoint's end-to-end test drives the bridge script with, pinned from the npm registry.
(cd "$(dirname "$0")/../tests/services/mcp/client" && npm ci --no-audit --no-fund --loglevel=error)
