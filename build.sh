#!/usr/bin/env bash
# Set-up, build and run for the workstation.
#   ./build.sh run    install what is missing, build and start the program
#   ./build.sh test   install what is missing, build with sanitizers and run every test
#   ./build.sh fuzz [seconds]   build the fuzz harnesses with clang and run each briefly
set -euo pipefail
CALLER_DIR=$PWD
cd "$(dirname "$0")"
SOURCE_DIR=$PWD

PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-l10n-tools libdxflib-dev libusb-dev clang libclang-rt-14-dev
          fonts-wqy-microhei pkgconf libpolyclipping-dev qt6-svg-dev qt6-translations-l10n)
# TAVI_JOBS limits the parallel compile jobs (all cores by default).
JOBS=${TAVI_JOBS:-$(nproc 2>/dev/null || echo 2)}

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

run_fuzz() {
    local seconds="${1:-30}"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAVI_BUILD_FUZZ=ON -DTAVI_BUILD_APP=OFF -DTAVI_BUILD_TESTS=OFF -DTAVI_BUILD_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j "$JOBS"
    for harness in build-fuzz/fuzz/fuzz_*; do
        [[ -x "$harness" ]] || continue
        local name corpus
        name=$(basename "$harness")
        corpus=$(mktemp -d)
        [[ -d "fuzz/corpus/$name" ]] && cp -r "fuzz/corpus/$name/." "$corpus/"
        echo "Fuzzing $name for ${seconds}s"
        local log="$corpus.log"
        if ! "$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" >"$log" 2>&1; then
            cat "$log"
            echo "fuzz: $name found a failure" >&2
            exit 1
        fi
        tail -n 2 "$log"
        rm -rf "$corpus" "$log"
    done
}

case "${1:-}" in
run)
    install_missing
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVI_BUILD_TESTS=OFF \
        -DTAVI_BUILD_BENCH=OFF
    cmake --build build -j "$JOBS"
    shift
    # Back in the caller's folder, so a project path given relative to it still works.
    cd "$CALLER_DIR"
    exec "$SOURCE_DIR/build/app/tavi" "$@"
    ;;
test)
    install_missing
    run_fuzz "${TAVI_FUZZ_SECONDS:-30}"
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVI_SANITIZE=ON
    cmake --build build-test -j "$JOBS"
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-test --output-on-failure -j "$JOBS"
    ;;
fuzz)
    install_missing
    run_fuzz "${2:-30}"
    ;;
*)
    echo "usage: $0 run|test|fuzz [seconds]" >&2
    exit 2
    ;;
esac
