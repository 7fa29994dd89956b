#!/usr/bin/env bash
# Builds the Debian package of dayhoc, build/deb/dayhoc_VERSION_ARCH.deb, and
# checks it with lintian. Installs the package's build dependencies first when
# some are missing (with sudo when not run as root).
#
# The package is built from a copy of the source tree in build/deb/source, so
# that the tree itself stays clean; a second run builds only what changed.
# DAYHOC_PACKAGE_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build/deb"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

for tool in dpkg-parsechangelog dpkg-checkbuilddeps; do
  command -v "$tool" >/dev/null || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev
done
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -SVersion)
project=$(sed -n 's/^project(dayhoc VERSION \([^ )]*\).*/\1/p' "$here/CMakeLists.txt")
if [ "$version" != "$project" ]; then
  echo "package.sh: debian/changelog is at version $version, CMakeLists.txt at $project: give both the same" >&2
  exit 1
fi

if ! dpkg-checkbuilddeps "$here/debian/control" 2>/dev/null; then
  $sudo flock /var/lock/dayhoc-setup.lock env DEBIAN_FRONTEND=noninteractive \
    apt-get build-dep -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "$here"
fi

# Everything of an earlier run goes but its build folder (obj-*), which ninja
# brings up to date.
source="$out/source/dayhoc-$version"
mkdir -p "$source"
find "$out/source" -mindepth 1 -maxdepth 1 ! -name "dayhoc-$version" -exec rm -rf {} +
find "$source" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
tar -C "$here" --exclude=./build --exclude='./build-*' --exclude=./.git --exclude='./obj-*' \
    --exclude=./debian/dayhoc --exclude=./debian/.debhelper --exclude=./debian/tmp -cf - . |
  tar -C "$source" -xf -

(cd "$source" && dpkg-buildpackage -us -uc -b --no-pre-clean -j"${DAYHOC_PACKAGE_JOBS:-$(nproc)}")

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$out/dayhoc_${version}_${arch}.deb"
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
mv "$out/source"/*.deb "$out/source"/*.changes "$out/source"/*.buildinfo "$out/"
mv "$out/source"/*.ddeb "$out/" 2>/dev/null || true

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --info "$deb"
fi
echo "$deb"
