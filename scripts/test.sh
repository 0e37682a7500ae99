#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless (offscreen platform); then the
# same suite in a build for another model (Quibbo, Device_Model 1006), in build-model-1006/.
# Only the shared state's unit (and its test) reads the build's model, so that build compiles
# those again, takes the rest from ccache, and links.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
bash scripts/build.sh --dir build-model-1006 -DDevice_Model=1006
ctest --test-dir build-model-1006 --output-on-failure --parallel "$(nproc)"
