#!/usr/bin/env bash
# Builds the Debian packages (libquorvel, libquorvel-dev, quorvel-tools,
# python3-quorvel) from a Release build with the prefix /usr and Debian's
# hardening flags, and checks them with lintian.
#
#   tools/package.sh [BUILD_DIR [CMAKE_OPTION...]]
#
# BUILD_DIR defaults to build-package; the packages land in
# BUILD_DIR/packages. Install them with
#   apt-get install ./BUILD_DIR/packages/quorvel-tools_*.deb ./BUILD_DIR/packages/libquorvel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
qv_ensure_packages

dir=${1:-build-package}
shift || true

# The flags a Debian package build uses (PIE, fortify, stack protector,
# relro and now), on top of the Release build's own.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQV_BUILD_TESTS=OFF "${launcher[@]}" \
  "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $cppflags" \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
  "$@" >/dev/null
cmake --build "$dir"

rm -rf "$dir/packages"
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log" >&2; exit 1; }
packages=("$dir"/packages/*.deb)
echo "== packages"
for deb in "${packages[@]}"; do
  echo "$deb"
  dpkg-deb --field "$deb" Depends | sed 's/^/  Depends: /'
done

echo "== lintian"
# Errors and warnings fail the build; an accepted one is overridden, with
# its reason, in the package (packaging/debian/*.lintian-overrides).
lintian --fail-on error,warning \
  "${packages[@]}"
