#!/usr/bin/env bash
# Where a steady frame of a stage goes: the stage benchmark under callgrind (only the frames it plays
# are counted, not a game's set-up), inclusive instruction shares of the
# frame's main parts.
# usage: tools/frame_shares.sh [BENCH_STAGE] [SCENE]
#   BENCH_STAGE  the benchmark program (build/bench/bench/bench_stage by default)
#   SCENE        build index of the stage scene (2 to 4; 4, the largest town, by default)
# The profile plays the same 10,200 frames (a round less its last 10 s) every time (BM_StageProfile), so
# counts compare exactly. It takes a few minutes.
set -euo pipefail

bench=${1:-build/bench/bench/bench_stage}
scene=${2:-4}
[[ -x $bench ]] || { echo "frame_shares: no benchmark program at $bench" >&2; exit 2; }
[[ $scene =~ ^[0-9]+$ ]] || { echo "frame_shares: SCENE must be a number" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "frame_shares: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap '[[ -n ${KEEP:-} ]] || rm -rf "$work"' EXIT; [[ -n ${KEEP:-} ]] && echo "kept $work" >&2

valgrind --tool=callgrind --callgrind-out-file="$work/cg" --collect-atstart=no \
    --toggle-collect='*PlayMeasuredFrames*' \
    "$bench" --benchmark_filter="BM_StageProfile/$scene/" >"$work/log" 2>&1

callgrind_annotate --inclusive=yes --threshold=100 "$work/cg" >"$work/inclusive" 2>/dev/null
callgrind_annotate --tree=caller --inclusive=yes --threshold=100 "$work/cg" >"$work/callers" 2>/dev/null

# Largest inclusive count of the functions whose name matches the pattern (a function can be listed
# more than once, under the files its code was inlined from).
cost() {
    awk -v pat="$1" '
        { line = $0; sub(/^ */, "", line); n = line; sub(/ .*/, "", n); gsub(",", "", n); name = line
          sub(/^[^ ]+ +\([^)]*\) +/, "", name) }
        name ~ pat && n + 0 > best { best = n + 0 }
        END { printf "%.0f\n", best }' "$work/inclusive"
}

# Calls of a function: the call counts of its callers.
calls() {
    awk -v pat="$1" '
        /< / && match($0, /\([0-9,]+x\)/) { c = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", c); pending += c; next }
        /\* / && $0 ~ pat { total += pending }
        { pending = 0 }
        END { printf "%.0f\n", total }' "$work/callers"
}

# 60 frames per measured call. Call counts include calls made while collection was off, so only
# this one is counted by calls.
frames=$(($(calls ':\(anonymous namespace\)::PlayMeasuredFrames\(') * 60))
[[ $frames -gt 0 ]] || { echo "frame_shares: no frame was counted:" >&2; cat "$work/log" >&2; exit 1; }

frame=$(cost ':ringaway_app::GameRunner::PlayHeadless\(')  # the measured frames only

row() {
    local label=$1 value=$2
    awk -v l="$label" -v v="$value" -v f="$frame" -v n="$frames" \
        'BEGIN { printf "| %5.1f %% | %8.0f | %s |\n", 100 * v / f, v / n, l }'
}

crowd=$(cost ':dtCrowd::update\(')
navigation=$(cost ':engine::NavigationSystem::Step\(float\)$|:engine::NavigationSystem::Step\(float\) \[')
echo "scene $scene: $frames frames, $((frame / frames)) instructions per frame (heap allocations per frame: the benchmark's allocs_per_frame)"
echo
echo "| share | instructions per frame | what |"
echo "|---|---|---|"
row "crowd update (dtCrowd::update)" "$crowd"
row "navigation besides the crowd (agents, sources, placing)" "$((navigation - crowd))"
row "contacts: search and delivery (PhysicsSystem::FindContacts)" "$(cost ':engine::PhysicsSystem::FindContacts\(')"
row "  of it pair finding (BroadPhase::FindPairs)" "$(cost ':engine::BroadPhase::FindPairs\(')"
row "  of it delivery (PhysicsSystem::DeliverPair)" "$(cost ':engine::PhysicsSystem::DeliverPair\(')"
row "behaviour updates (Lifecycle::RunUpdates)" "$(cost ':engine::Lifecycle::RunUpdates\(')"
row "behaviour late updates (Lifecycle::RunLateUpdates)" "$(cost ':engine::Lifecycle::RunLateUpdates\(')"
row "animation (AnimationSystem::OnAfterRoutines)" "$(cost ':engine::AnimationSystem::OnAfterRoutines\(')"
row "UI frame start (UISystem::OnFrameStart)" "$(cost ':engine::UISystem::OnFrameStart\(')"
row "sphere queries (PhysicsSystem::OverlapSphere)" "$(cost ':engine::PhysicsSystem::OverlapSphere\(')"
row "destinations (NavMeshAgent::SetDestination)" "$(cost ':engine::NavMeshAgent::SetDestination\(')"
row "in-building tests (Resident::IsInBuilding)" "$(cost ':Resident::IsInBuilding\(')"
row "heap allocation (operator new)" "$(cost ':operator new\(unsigned long\)')"
