#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Tarnix Quendrel and runs it, its tests or its benchmark.
#   ./build.sh run     build, then start the program
#   ./build.sh test    build, then run every test headless through CTest
#   ./build.sh sanitize build with AddressSanitizer and UndefinedBehaviorSanitizer into
#                      build-sanitize/, then run every test through CTest under them
#   ./build.sh bench   build, then run the performance benchmark headless (options follow)
#   ./build.sh package build the program alone with Debian's hardening flags into build-package/,
#                      then a Debian package of it in build-package/package/
# Installs the Debian packages it needs first when any is missing (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-webengine-dev libqscintilla2-qt6-dev libgl-dev
    xvfb xauth fonts-dejavu-core libqt6svg6
)
# Qt's SVG plugins, which draw the artwork: in libqt6svg6 up to Debian 12, a package of their own
# from Debian 13 on.
if apt-cache show qt6-svg-plugins >/dev/null 2>&1; then packages+=(qt6-svg-plugins); fi

# Tools one command alone needs, so that `run` installs none of them.
case "${1:-run}" in
test | sanitize) packages+=(chromium firefox-esr desktop-file-utils appstream x11-utils dpkg-dev file
    lintian dbus-daemon at-spi2-core libxcb1-dev
    # git for tst_reproducible, which builds the package from two clones of the last commit.
    git
    # WebKitGTK for tests/engines, driven from Python (the same in Debian 12 and 13).
    python3-gi python3-gi-cairo gir1.2-webkit2-4.1) ;;
package) packages+=(dpkg-dev file lintian) ;;
esac

tools/install-packages "${packages[@]}"

launcher=()
if command -v ccache >/dev/null; then
    # Worktrees and clean clones share one cache when paths are taken relative to the tree.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# build <folder> [cmake options]: configures and builds one build folder.
build() {
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        "${@:2}" "${launcher[@]}" >/dev/null
    cmake --build "$1" --parallel "$(nproc)"
}
# `run` and `package` build the program alone; the test suites and the benchmark only for
# `test`, `sanitize` and `bench`.
testing=ON
case "${1:-run}" in run | package) testing=OFF ;; esac
build_dir=build
case "${1:-run}" in
sanitize) ;; # builds build-sanitize/ alone, below
package)
    # Built as Debian builds its packages: with dpkg-buildflags' flags, every hardening feature
    # on (immediate binding among them), and reproducibly: the build path mapped away, and
    # times (Qt's resource compiler, CPack's archives) taken from the last commit, else from
    # the changelog.
    build_dir=build-package
    if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
        if SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then :; else
            SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l resources/freedesktop/changelog -STimestamp)
        fi
        export SOURCE_DATE_EPOCH
    fi
    flag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
    cxxflags="$(flag CPPFLAGS) $(flag CXXFLAGS) -ffile-prefix-map=$PWD=."
    ldflags=$(flag LDFLAGS)
    build "$build_dir" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
        -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags"
    ;;
*) build "$build_dir" -DBUILD_TESTING="$testing" ;;
esac

case "${1:-run}" in
run)
    exec "$build_dir/src/main/quendrel"
    ;;
test)
    cd "$build_dir"
    exec ctest --output-on-failure --no-tests=error
    ;;
sanitize)
    # Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer
    # (tests/sanitizers/ has their options and suppressions).
    build build-sanitize -DBUILD_TESTING=ON -DQUENDREL_SANITIZE=ON
    cd build-sanitize
    exec ctest --output-on-failure --no-tests=error
    ;;
bench)
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/bench/quendrel_bench" "${@:2}"
    ;;
package)
    rm -rf "$build_dir/package"
    cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$build_dir/package"
    deb=("$build_dir"/package/*.deb)
    dpkg-deb --info "${deb[0]}"
    dpkg-deb --contents "${deb[0]}"
    # Every tag lintian knows, informational ones too; errors and warnings fail, and so does
    # any hardening tag whatever its level.
    lintian --display-info --fail-on error,warning "${deb[0]}" | tee "$build_dir/lintian.txt"
    if grep -q ' hardening-' "$build_dir/lintian.txt"; then
        echo "lintian finds the program not hardened" >&2
        exit 1
    fi
    sha256sum "${deb[0]}"
    echo "Package: ${deb[0]}"
    ;;
*)
    echo "usage: $0 run | test | sanitize | bench | package" >&2
    exit 2
    ;;
esac
