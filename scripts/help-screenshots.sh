#!/usr/bin/env bash
# The pictures of the question boxes on the help pages, taken from the boxes the program
# shows (tst_malay's questionButtons under a virtual X server), written into help/pages.
# Run after a build: scripts/help-screenshots.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
MARKORA_SCREENSHOT_DIR="$out" MARKORA_BUILD_DIR="$build" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/tst_malay" questionButtons >/dev/null
# QuestionKind: 2 is Ya/Tidak/Batal, 3 is Tidak/Batal.
cp "$out/soalan-2.png" "$here/help/pages/status-keputusan-soalan.png"
cp "$out/soalan-3.png" "$here/help/pages/status-keputusan-soalan-tidak-batal.png"
echo "help/pages: status-keputusan-soalan.png, status-keputusan-soalan-tidak-batal.png"
