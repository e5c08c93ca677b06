#!/bin/sh
# Sets up, builds and runs QsRemu on a Debian machine.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run the whole test suite
#   ./build.sh build  install what is missing and build only
set -eu

cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD_DIR=${QSR_BUILD_DIR:-$ROOT/build}
# Paths relative to the checkout, so that clones in other folders share the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

PACKAGES="cmake ninja-build g++ pkg-config ccache
 qt6-base-dev qt6-translations-l10n libgl-dev libsqlite3-dev libpq-dev libhpdf-dev libfreeimage-dev libzip-dev
 libcurl4-openssl-dev libssl-dev libpugixml-dev libxlsxwriter-dev mdbtools-dev
 libgtest-dev libgmock-dev libbenchmark-dev
 fonts-liberation poppler-utils unzip xvfb xauth postgresql"

install_packages() {
    missing=""
    for p in $PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
}

build() {
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" -j "$jobs"
}

mode=${1:-run}
shift || true
case "$mode" in
    build)
        install_packages
        build
        ;;
    test)
        install_packages
        build
        cd "$BUILD_DIR"
        ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
        ;;
    run)
        install_packages
        build
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
            echo "No display: starting under Xvfb."
            exec xvfb-run -a "$BUILD_DIR/src/qsremu/qsremu" "$@"
        fi
        exec "$BUILD_DIR/src/qsremu/qsremu" "$@"
        ;;
    *)
        echo "usage: $0 run|test|build" >&2
        exit 2
        ;;
esac
