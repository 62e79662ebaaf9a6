#!/usr/bin/env bash
# Bakes into a scratch folder and compares with the checked-in assets: fails
# when tools/bake changed and the baker was not re-run (or the output is not
# the same every run). Usage: check_assets.sh RINGAWAY_BAKE ASSETS_DIR
set -euo pipefail
bake="$1"
assets="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/resources"
# The controllers are written by hand, not baked; the scenes refer to them.
cp -r "$assets/resources/Animators" "$scratch/resources/"
"$bake" "$scratch" >/dev/null
diff -r "$scratch/resources" "$assets/resources"
diff -r "$scratch/scenes" "$assets/scenes"
