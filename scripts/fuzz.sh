#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# in a build folder of their own and runs each for a bounded time, the three side by side.
# Not part of .ci/run. Prints, per target, the inputs run and what was found; an input that
# crashes, leaks, runs out of memory or hangs is saved under <build>/findings/<run>/<target>/
# (<run> is the date and time the run started) and
# the script ends with status 1.
# fuzz_xls reads each input in its own process (a fault there is a finding) and again through
# the reader's child process, whose faults the parent only sees as a refused file.
#
#   scripts/fuzz.sh [target...]     targets: fuzz_xlsx fuzz_xls fuzz_text (default: all)
#
#   FUZZ_BUILD_DIR   build folder (default: build-fuzz)
#   FUZZ_SECONDS     seconds each target runs (default: 60)
#   FUZZ_TIMEOUT     seconds one input may take before it counts as a hang (default: 10)
#   FUZZ_RSS_MB      memory one target may use, in MB (default: 2048)
#   CXX_FUZZ         the clang compiler (default: clang++-14; Debian packages clang-14 and
#                    libclang-rt-14-dev, which the normal build does not need)
#
# The corpus grows in <build>/corpus/<target>/ from run to run, seeded each time from
# tests/fixtures/sheets. A saved input is replayed with: <build>/fuzz/<target> <file>
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
[[ $build_dir == /* ]] || build_dir="$root/$build_dir"
seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}
rss_mb=${FUZZ_RSS_MB:-2048}
cxx=${CXX_FUZZ:-clang++-14}
targets=("$@")
((${#targets[@]})) || targets=(fuzz_xlsx fuzz_xls fuzz_text)

for t in "${targets[@]}"; do
    case $t in
    fuzz_xlsx | fuzz_xls | fuzz_text) ;;
    *)
        echo "fuzz: sasaran tidak dikenali: $t (fuzz_xlsx, fuzz_xls, fuzz_text)" >&2
        exit 2
        ;;
    esac
done

if ! command -v "$cxx" >/dev/null; then
    echo "fuzz: $cxx tiada; pasang pakej Debian clang-14 dan libclang-rt-14-dev." >&2
    exit 2
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DMARKORA_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target "${targets[@]}"

seeds=tests/fixtures/sheets
max_len_of() {
    case $1 in
    fuzz_xls) echo 32768 ;;
    *) echo 65536 ;;
    esac
}
seed() {
    local corpus=$1
    shift
    mkdir -p "$corpus"
    for f in "$@"; do
        [[ -f $f ]] && cp -f "$f" "$corpus/seed-$(basename "$f")"
    done
    return 0
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run=$(date +%Y%m%d-%H%M%S)
declare -A pids
for t in "${targets[@]}"; do
    corpus="$build_dir/corpus/$t"
    findings="$build_dir/findings/$run/$t"
    mkdir -p "$findings"
    case $t in
    fuzz_xlsx) seed "$corpus" "$seeds"/*.xlsx "$seeds"/hostile/*.xlsx "$seeds"/seeds/xlsx/* ;;
    fuzz_xls) seed "$corpus" "$seeds"/*.xls "$seeds"/hostile/*.xls ;;
    fuzz_text) seed "$corpus" "$seeds"/seeds/text/* "$seeds"/hostile/*.csv "$seeds"/hostile/*.txt ;;
    esac
    asan=$ASAN_OPTIONS
    # The xls children's reports are not symbolized: that would slow the run tenfold. A
    # finding is replayed with symbols.
    [[ $t == fuzz_xls ]] && asan+=:symbolize=0
    dict=()
    [[ -f fuzz/$t.dict ]] && dict=(-dict="fuzz/$t.dict")
    ASAN_OPTIONS=$asan "$build_dir/fuzz/$t" "$corpus" "${dict[@]}" -max_total_time="$seconds" -max_len="$(max_len_of "$t")" \
        -rss_limit_mb="$rss_mb" -timeout="$timeout" -artifact_prefix="$findings/" \
        -print_final_stats=1 >"$build_dir/$t.log" 2>&1 &
    pids[$t]=$!
done

status=0
for t in "${targets[@]}"; do
    rc=0
    wait "${pids[$t]}" || rc=$?
    log="$build_dir/$t.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    if [[ -z $runs ]]; then
        runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
    fi
    found=$(find "$build_dir/findings/$run/$t" -type f \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' \) | wc -l)
    if ((rc != 0 || found > 0)); then
        status=1
        echo "fuzz: $t: ${runs:-?} input dijalankan; $found penemuan (status $rc) dalam" \
            "$build_dir/findings/$run/$t/, log $log"
    else
        echo "fuzz: $t: ${runs:-?} input dijalankan dalam ${seconds} s; tiada penemuan."
    fi
done
exit "$status"
