#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing vaxo needs.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Another install (unattended upgrades, a second checkout's script) may hold the package
# manager's lock. apt waits for the dpkg lock itself when given a timeout; the lock of the
# package lists it does not wait for, so a refused attempt is tried again until the deadline.
lock_wait=600
apt_get() {
  local deadline=$((SECONDS + lock_wait)) out
  while true; do
    if out=$($SUDO apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>&1); then
      return 0
    fi
    if ! grep -qiE "could not get lock|unable to lock|unable to acquire" <<<"$out" ||
      [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' "$out" >&2
      return 1
    fi
    echo "deps.sh: the package manager is busy; waiting for its lock" >&2
    sleep 5
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends \
  cmake make g++ git pkg-config libboost-json1.81-dev libssl-dev libgtest-dev libgmock-dev \
  libbenchmark-dev clang clang-format-14
