#!/usr/bin/env bash
# Configures (once) and builds into build/, or into the folder given by --dir FOLDER; the
# arguments after it go to the configure step (for example -DDevice_Model=10). The programs land
# in <folder>/bin. With ccache installed every compile goes through it, shared between the
# folders of this tree, so a second folder for another model compiles again only what reads the
# build's model.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [ "${1:-}" = "--dir" ]; then
  dir=$2
  shift 2
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside this tree and the build folder's own path do not split the cache.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
fi
cmake --build "$dir" --parallel "$(nproc)"
