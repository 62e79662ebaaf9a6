#!/usr/bin/env bash
# Checks the engine's layering: every engine folder includes only folders of
# lower layers (the table in engine/README.md), the engine includes nothing of
# the kit, the game or the program, and only the window backend, the SDL
# platform and app/ include SDL or OpenGL.
#
#   bash tools/check_layers.sh [ROOT]     check the tree at ROOT (default: this one)
#   bash tools/check_layers.sh --self-test
#                                         check that the check rejects each kind of fault
set -euo pipefail

# Reads the layer table of ROOT/engine/README.md into the associative array
# `layer` (folder under engine/ -> layer number).
read_layers() {
    local readme=$1/engine/README.md line number folders folder
    if [ ! -f "$readme" ]; then
        echo "check_layers: $readme is missing (it holds the table of layers)" >&2
        return 1
    fi
    while IFS= read -r line; do
        # Rows look like: | 3 | `input`, `physics` | what |
        [[ $line =~ ^\|[[:space:]]*([0-9]+)[[:space:]]*\|([^|]*)\| ]] || continue
        number=${BASH_REMATCH[1]}
        folders=${BASH_REMATCH[2]}
        while [[ $folders =~ \`([a-z0-9_/]+)\` ]]; do
            folder=${BASH_REMATCH[1]}
            layer[$folder]=$number
            folders=${folders#*"\`$folder\`"}
        done
    done <"$readme"
    if [ ${#layer[@]} -eq 0 ]; then
        echo "check_layers: no layer table found in $readme" >&2
        return 1
    fi
}

# Sets `unit` to the listed folder a path under engine/ belongs to: the
# longest listed prefix of its directory (engine/render/null/X.cpp belongs to
# render); empty if none is listed.
unit_of() {
    local dir=${1#engine/}
    dir=${dir%/*}
    unit=""
    while :; do
        if [ -n "${layer[$dir]+set}" ]; then
            unit=$dir
            return
        fi
        [[ $dir == */* ]] || return
        dir=${dir%/*}
    done
}

# Prints one line per fault in the tree at $1; returns 1 if there was any.
check_tree() {
    local root=$1 faults=0 file unit own target number text
    declare -gA layer=()
    read_layers "$root" || return 1
    cd "$root"

    while IFS= read -r file; do
        unit_of "$file"
        if [ -z "$unit" ]; then
            echo "$file: its folder is in no layer of engine/README.md"
            faults=1
        fi
    done < <(find engine -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

    while IFS=: read -r file number text; do
        unit_of "$file"
        own=$unit
        [ -n "$own" ] || continue
        if [[ $text =~ \"((Scripts|Nimbrel|ostrel|app)/[^\"]*)\" ]]; then
            echo "$file:$number: includes ${BASH_REMATCH[1]}; the engine knows nothing of the kit, the game or the program"
            faults=1
            continue
        fi
        [[ $text =~ \"(engine/[^\"]*)\" ]] || continue
        target=${BASH_REMATCH[1]}
        unit_of "$target"
        [ "$unit" = "$own" ] && continue
        if [ -z "$unit" ]; then
            echo "$file:$number: includes $target, whose folder is in no layer of engine/README.md"
            faults=1
        elif [ "${layer[$unit]}" -ge "${layer[$own]}" ]; then
            echo "$file:$number: $own (layer ${layer[$own]}) includes $target of $unit (layer ${layer[$unit]}); a folder includes only lower layers"
            faults=1
        fi
    done < <(grep -rnHE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' engine | sort -t: -k1,1 -k2,2n || true)

    # SDL and OpenGL stay in the window backend, the SDL platform and the program.
    while IFS=: read -r file number text; do
        case $file in
            engine/render/gl/* | engine/platform/sdl/* | app/*) ;;
            *)
                echo "$file:$number: includes SDL or OpenGL; only engine/render/gl, engine/platform/sdl and app/ may"
                faults=1
                ;;
        esac
    done < <(find engine Scripts Nimbrel ostrel app tests bench tools -type f \( -name '*.h' -o -name '*.cpp' \) \
                 -exec grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|OpenGL/|glad|SDL2/)' {} + \
                 2>/dev/null | sort || true)
    return $faults
}

# Builds small trees with one fault each and expects the check to name it.
self_test() {
    local tmp failed=0 name
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' RETURN
    make_tree() {
        rm -rf "$tmp/t"
        mkdir -p "$tmp/t/engine/core" "$tmp/t/engine/render/null" "$tmp/t/engine/ui" "$tmp/t/engine/fx" \
                 "$tmp/t/engine/platform/sdl" "$tmp/t/app"
        printf '| layer | folders |\n|---|---|\n| 1 | `core` |\n| 2 | `render` |\n| 3 | `fx` |\n| 4 | `ui` |\n| 6 | `platform/sdl` |\n' \
            >"$tmp/t/engine/README.md"
        printf '#include "engine/core/A.h"\n#include "engine/render/null/N.h"\n' >"$tmp/t/engine/render/R.cpp"
        printf '#include "engine/render/R.h"\n' >"$tmp/t/engine/render/null/N.cpp"
        printf '#include "engine/render/R.h"\n#include "engine/core/A.h"\n' >"$tmp/t/engine/ui/U.cpp"
        printf '#include <SDL.h>\n#include "engine/ui/U.h"\n' >"$tmp/t/engine/platform/sdl/W.cpp"
        printf '#include <SDL.h>\n' >"$tmp/t/app/main.cpp"
        : >"$tmp/t/engine/core/A.h"
    }
    expect() {
        local want=$1 label=$2 out
        if out=$( (check_tree "$tmp/t") 2>&1); then
            if [ "$want" = fail ]; then
                echo "self-test: the check passed a tree with $label" >&2
                failed=1
            fi
        elif [ "$want" = pass ]; then
            echo "self-test: the check failed a clean tree:" >&2
            echo "$out" >&2
            failed=1
        fi
    }
    make_tree
    expect pass "nothing wrong"
    for name in upward sibling sdl kit unlisted unlisted-target; do
        make_tree
        case $name in
            upward) printf '#include "engine/ui/U.h"\n' >>"$tmp/t/engine/render/R.cpp" ;;
            sibling) mkdir -p "$tmp/t/engine/physics"
                     sed -i 's/| 3 | `fx` |/| 3 | `fx`, `physics` |/' "$tmp/t/engine/README.md"
                     printf '#include "engine/physics/P.h"\n' >>"$tmp/t/engine/fx/F.cpp" ;;
            sdl) printf '#include <SDL_opengl.h>\n' >>"$tmp/t/engine/render/R.cpp" ;;
            kit) printf '#include "Nimbrel/Thing.h"\n' >>"$tmp/t/engine/ui/U.cpp" ;;
            unlisted) mkdir -p "$tmp/t/engine/extra" && : >"$tmp/t/engine/extra/E.cpp" ;;
            unlisted-target) printf '#include "engine/navigation/N.h"\n' >>"$tmp/t/engine/ui/U.cpp" ;;
        esac
        expect fail "a fault of kind '$name'"
    done
    [ $failed -eq 0 ] && echo "check_layers self-test: every fault is caught"
    return $failed
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
    exit
fi

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
if out=$(check_tree "$root"); then
    echo "engine layers: no folder includes a folder above it"
else
    echo "$out"
    echo "engine layers: faults found (the allowed order is in engine/README.md)" >&2
    exit 1
fi
