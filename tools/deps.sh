#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing vaxo needs.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  cmake make g++ git libboost-json1.81-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev \
  clang-format-14 >/dev/null
