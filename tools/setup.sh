#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing:
#   tools/setup.sh game          building and playing the game (tools/run.sh)
#   tools/setup.sh [test]        that, and the tests, benchmarks and tools (tools/test.sh)
#   tools/setup.sh --list TASK   prints the packages and installs nothing
set -euo pipefail
game=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev
  fonts-dejavu-core xdg-utils
)
tests=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  mono-mcs mono-runtime
  clang libclang-rt-14-dev python3 git
)
list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
case "${1:-test}" in
  game) packages=("${game[@]}") ;;
  test) packages=("${game[@]}" "${tests[@]}") ;;
  *)
    echo "usage: $0 [--list] game|test" >&2
    exit 2
    ;;
esac
if [ "$list" -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
