#!/usr/bin/env bash
# Builds the library and its example program, then runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/example -DCMAKE_BUILD_TYPE=Release -DVAXO_BUILD_TESTS=OFF -DVAXO_BUILD_BENCH=OFF
cmake --build build/example -j"$(nproc)" --target vaxo_example
build/example/examples/vaxo_example
