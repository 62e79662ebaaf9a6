#!/usr/bin/env bash
# Sets up, builds and runs every test (preset "default").
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
