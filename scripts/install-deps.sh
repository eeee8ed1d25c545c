#!/usr/bin/env bash
# Installs every Debian package that building, testing and running VornaZx needs. Idempotent:
# packages already present are skipped, and apt is not touched when nothing is missing.
set -euo pipefail

PACKAGES=(
    # toolchain
    g++ cmake ninja-build ccache pkg-config
    # Qt 6 and its image plugins (TGA and others)
    qt6-base-dev qt6-image-formats-plugins libgl-dev
    # the browser engine of the web pages
    qt6-webengine-dev
    # other programs' windows for the window capture
    libxcb1-dev
    # codecs, compression, Word import, GUIDs
    zlib1g-dev libjpeg-dev libpng-dev libtiff-dev libwv-dev uuid-dev
    # the PDF export
    libhpdf-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    # readers the export tests check their files with (xmllint, pdfinfo, pdftoppm)
    libxml2-utils poppler-utils
    # slides: LibreOffice Impress converts a presentation to PDF, poppler-utils (above) renders
    # its pages
    libreoffice-impress
    # fonts whose metrics both sides of a conversation share, and the symbol font that draws
    # the Wingdings and Webdings symbols as their Unicode counterparts
    fontconfig fonts-liberation2 fonts-arphic-uming fonts-urw-base35 fonts-dejavu-core
    fonts-symbola
    # Qt's own texts (file dialogs, standard buttons) in Chinese
    qt6-translations-l10n
    # the real-display tests: an X server of their own, a window manager, XTEST input
    xvfb openbox libx11-dev libxtst-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO apt-get update -qq -o DPkg::Lock::Timeout=600
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
