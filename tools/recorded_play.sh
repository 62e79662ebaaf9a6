#!/usr/bin/env bash
# Plays the recorded headless run and compares its output and a digest of its
# event log with the recording: any change of play fails. After a change of
# the rules made on purpose, renew the recording:
#   bash tools/recorded_play.sh build/default/app/ringaway tests/recorded/play.txt --renew
set -euo pipefail
program="$1"
recording="$2"
renew="${3:-}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$program" --headless --seed 3 --rounds 3 --events "$scratch/events.jsonl" >"$scratch/play.txt"
{
  echo "events $(wc -l <"$scratch/events.jsonl") lines, sha256 $(sha256sum "$scratch/events.jsonl" | cut -d' ' -f1)"
} >>"$scratch/play.txt"
if [ "$renew" = "--renew" ]; then
  cp "$scratch/play.txt" "$recording"
  echo "recorded_play: renewed $recording"
  cat "$recording"
  exit 0
fi
if ! diff -u "$recording" "$scratch/play.txt"; then
  echo "recorded_play: the seeded run no longer plays as recorded in $recording." >&2
  echo "If the change of play is meant, renew it: bash tools/recorded_play.sh $program $recording --renew" >&2
  exit 1
fi
