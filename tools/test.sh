#!/usr/bin/env bash
# Builds everything in Release with warnings as errors; then all but the benchmarks in Release
# with clang, warnings as errors too, as an app whose compiler is clang builds the library; then
# all but the benchmarks in Debug under AddressSanitizer and UndefinedBehaviorSanitizer; and runs
# the whole test suite on each. Then builds the library and the tests of several threads at once
# under ThreadSanitizer and runs those; then checks formatting (tools/format.sh --check).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVAXO_WERROR=ON
cmake --build build/release -j"$jobs"
ctest --test-dir build/release -j"$jobs" --output-on-failure

# The library, the tests, the fuzz replays and the example under clang. The benchmarks are built
# by the Release tree alone, to keep this run short.
CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Release -DVAXO_WERROR=ON \
  -DVAXO_BUILD_BENCH=OFF
cmake --build build/clang -j"$jobs"
ctest --test-dir build/clang -j"$jobs" --output-on-failure

san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVAXO_WERROR=ON -DVAXO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san"
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize -j"$jobs" --output-on-failure

# The tests of several threads at once: the program vaxo_thread_tests, whose suites end in
# "Threads" (see tests/CMakeLists.txt), and parse_async_at_exit, which returns from main while the
# background worker is busy. A new threading test joins by its file and suite name. A report
# ends the test at once, with ThreadSanitizer's failing exit code.
tsan="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build/thread -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAXO_WERROR=ON \
  -DVAXO_BUILD_BENCH=OFF -DVAXO_BUILD_EXAMPLES=OFF \
  -DCMAKE_CXX_FLAGS="$tsan" -DCMAKE_EXE_LINKER_FLAGS="$tsan" -DCMAKE_SHARED_LINKER_FLAGS="$tsan"
cmake --build build/thread -j"$jobs" --target vaxo_thread_tests parse_async_at_exit
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" \
  ctest --test-dir build/thread -j"$jobs" -R 'Threads\.|^parse_async_at_exit$' --no-tests=error \
  --output-on-failure

tools/format.sh --check
echo "all checks passed"
