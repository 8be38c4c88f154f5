#!/usr/bin/env bash
# Installs what is missing, builds, and starts Markora from the build folder.
# The program reads the config.ini that the build lays beside it (embedded SQLite by default).
#
#   scripts/start.sh [--xvfb] [program arguments...]
#
# Markora is a desktop program and needs a display. Without one (no DISPLAY and no
# WAYLAND_DISPLAY) this script stops with an error, unless --xvfb is given: then the
# program runs on a virtual X display (xvfb-run), which is only useful for trials.
#   BUILD_DIR  build folder, as for scripts/build.sh (default: build)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

use_xvfb=0
if [[ ${1:-} == --xvfb ]]; then
    use_xvfb=1
    shift
fi

# Check the display first, so nobody waits for a build that cannot be shown.
if ((!use_xvfb)) && [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "start: tiada paparan grafik (DISPLAY tidak ditetapkan)." >&2
    echo "start: jalankan dari desktop, atau guna 'scripts/start.sh --xvfb' untuk paparan maya." >&2
    exit 1
fi

"$here/deps.sh"
"$here/build.sh"

build_dir=${BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir="$root/$build_dir"
program="$build_dir/markora"
if [[ ! -x $program ]]; then
    echo "start: program tidak dijumpai: $program" >&2
    exit 1
fi

if ((use_xvfb)); then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
