#!/usr/bin/env bash
# Installs what is needed, builds, and starts the configurator from the program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/bin/Plexar_J1939_ModbusSlave
