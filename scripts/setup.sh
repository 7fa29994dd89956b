#!/usr/bin/env bash
# Installs what dayhoc needs on Debian 12 (only what is missing), then configures
# and builds it in build/. Safe to run again: nothing is reinstalled, and the
# program folder's Database.mdb is never overwritten.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins
          libsodium-dev libsqlite3-dev fonts-dejavu-core fonts-liberation unrtf
          libxlsxwriter-dev
          poppler-utils
          unzip libxml2-utils
          libqt6svg6
          mdbtools-dev mdbtools
          hunspell-vi libhunspell-dev
          xvfb xdotool dbus fcitx5 fcitx5-unikey fcitx5-frontend-qt6 ibus ibus-unikey
          chromium
          qt6-l10n-tools
          # The picture windows' paint button: mtpaint is small (GTK 2 only, no
          # desktop suite behind it) and reads and writes .bmp files.
          mtpaint
          libqt6sql6-psql libpq-dev postgresql
          # The Debian package: scripts/package.sh builds it, its test checks it.
          # adduser: the package depends on it; here, so that the package test
          # installs it without fetching anything.
          dpkg-dev debhelper fakeroot lintian adduser)
# The web package's tests drive chromium from Node.js; a machine that has its
# own Node.js keeps it.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # The tests start PostgreSQL servers of their own on Unix sockets; the package's
  # default cluster would listen on a network port, so none is made here.
  if ! dpkg-query -W -f='${Status}' postgresql-common 2>/dev/null | grep -q 'install ok installed'; then
    $sudo mkdir -p /etc/postgresql-common/createcluster.d
    echo 'create_main_cluster = false' | $sudo tee /etc/postgresql-common/createcluster.d/dayhoc.conf >/dev/null
  fi
  # Another set-up on the same machine may be installing at the same time.
  $sudo flock /var/lock/dayhoc-setup.lock env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo flock /var/lock/dayhoc-setup.lock env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --parallel

# The browser driver and the SCORM runtime of the web package's tests, from the
# npm registry, installed again only when their lock file changes.
web="$here/build/web-test"
mkdir -p "$web"
if ! cmp -s "$here/tests/web/package-lock.json" "$web/package-lock.json" || [ ! -d "$web/node_modules" ]; then
  cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$web/"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
