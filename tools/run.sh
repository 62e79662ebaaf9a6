#!/usr/bin/env bash
# Sets up, builds and runs the program. Extra arguments go to the program.
# With no display the program says so and runs headless by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default
cmake --build --preset default --target ringaway
exec ./build/default/app/ringaway "$@"
