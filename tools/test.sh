#!/usr/bin/env bash
# Builds everything in Release with warnings as errors, then all but the benchmarks in Debug
# under AddressSanitizer and UndefinedBehaviorSanitizer, and runs the whole test suite on each;
# then builds the library and the tests of several threads at once under ThreadSanitizer and
# runs those; then checks formatting.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVAXO_WERROR=ON
cmake --build build/release -j"$jobs"
ctest --test-dir build/release -j"$jobs" --output-on-failure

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

git ls-files -- '*.hpp' '*.cpp' | xargs clang-format-14 --dry-run -Werror
echo "all checks passed"
