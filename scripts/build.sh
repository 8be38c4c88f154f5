#!/usr/bin/env bash
# Configures and builds Markora with CMake + Ninja.
#   BUILD_DIR  build folder, relative to the repository root or absolute (default: build)
# Any arguments are passed on to the configure step (e.g. -DMARKORA_BENCHMARKS=ON).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build_dir=${BUILD_DIR:-build}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir"
