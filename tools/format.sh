#!/usr/bin/env bash
# Formats in place, with clang-format-14 and the repository's .clang-format, every C++ source
# git tracks: the .hpp and .cpp files, and nothing else (clang-format reads any file as C++, a
# README included). With --check it changes nothing and fails when a file is not formatted; that
# is the format check of tools/test.sh, so the files formatted and the files checked are the same.
set -euo pipefail
cd "$(dirname "$0")/.."

case "$*" in
"") mode=(-i) ;;
--check) mode=(--dry-run -Werror) ;;
*)
  echo "usage: tools/format.sh [--check]" >&2
  exit 2
  ;;
esac

git ls-files -z -- '*.hpp' '*.cpp' | xargs -0 -r clang-format-14 "${mode[@]}"
