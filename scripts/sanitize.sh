#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# every test headless (arguments go to ctest, e.g. -R to choose tests); any sanitizer report
# fails the run. scripts/test.sh runs it in CI. The valgrind leak test is left out: valgrind
# cannot run sanitized programs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
cmake --build build-asan -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Qt keeps caches alive until exit; leaks are looked for with valgrind in the leak tests instead.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 900 -E '_leaks$' "$@"
