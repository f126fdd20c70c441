#!/usr/bin/env bash
# Installs the Debian packages the build, the asset tools and the tests need; with the argument
# "fuzz" also the compiler and runtime of the libFuzzer build (`make fuzz`).
# As root it installs what is missing; otherwise it prints the command to run.
# The web build (`make web`) needs Emscripten, Debian's source packages of its libraries (so a
# deb-src entry beside the system's deb one) and, for its browser test, Chromium and the npm
# package playwright-core at the version tests/web/package-lock.json records.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libtinyxml2-dev libcairo2-dev libdeflate-dev zlib1g-dev
  espeak-ng lame sox vorbis-tools
  fonts-comfortaa fonts-liberation
  desktop-file-utils appstream
  xvfb xauth xdotool x11-utils x11-apps openbox python3
  emscripten dpkg-dev chromium
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

# Node.js may come from elsewhere than Debian's package (with npm inside it).
if ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

# The source entry mirrors the system's own: same mirrors and suites, Types: deb-src.
deb_sources=/etc/apt/sources.list.d/debian.sources
src_sources=/etc/apt/sources.list.d/tacklo-deb-src.sources
add_source_entry() {
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return 1
  fi
  if [ "$(id -u)" -ne 0 ] || [ ! -f "$deb_sources" ]; then
    echo "The web build fetches Debian source packages: add a deb-src entry to apt's sources (as $deb_sources with Types: deb-src)" >&2
    return 1
  fi
  echo "Adding $src_sources (Debian source packages for the web build)"
  sed 's/^Types: deb$/Types: deb-src/' "$deb_sources" > "$src_sources"
}

install_playwright() {
  local dir
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  local want
  want="$(node -e "console.log(require('$dir/package-lock.json').packages['node_modules/playwright-core'].version)")"
  local have=""
  if [ -f "$dir/node_modules/playwright-core/package.json" ]; then
    have="$(node -e "console.log(require('$dir/node_modules/playwright-core/package.json').version)")"
  fi
  if [ "$have" != "$want" ]; then
    echo "Installing playwright-core $want for the browser test (npm ci in tests/web)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

source_added=0
if add_source_entry; then
  source_added=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  if [ "$source_added" -eq 1 ]; then
    apt-get update -q
  fi
  install_playwright
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
  install_playwright
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
