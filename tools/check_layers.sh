#!/usr/bin/env bash
# Fails when a product file includes a header of a layer above its own, or of tests/ or bench/.
# The layers, from the bottom: platform, engine, settings, then ui and cli side by side, then app.
# Qt is for ui/ and app/ only. tests/, tests/fuzz/ and bench/ may include any layer.
# platform/'s system halves (posix/, windows/) and its raw directory stream are its own: every
# other layer goes through the service headers.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [platform]="platform"
    [engine]="platform engine"
    [settings]="platform engine settings"
    [ui]="platform engine settings ui"
    [cli]="platform engine settings cli"
    [app]="platform engine settings ui cli app"
)
qt_layers=" ui app "
# The tree's own folders, which an include in angle brackets may name too.
project_folders="platform|engine|settings|ui|cli|app|tests|bench"
platform_private='platform/(posix|windows)/|platform/directory_stream\.h'

status=0
for layer in platform engine settings ui cli app; do
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        text=${rest#*:}
        if [[ $layer != platform ]] &&
            [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]($platform_private) ]]; then
            echo "$file:$line: $layer/ includes a part of platform/ that is its own: $text" >&2
            status=1
            continue
        fi
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]] ||
            [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<($project_folders)/ ]]; then
            target=${BASH_REMATCH[1]}
            case " ${allowed[$layer]} " in
                *" $target "*) continue ;;
            esac
            echo "$file:$line: $layer/ includes $target/ against the layer order: $text" >&2
            status=1
        elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<Q ]] &&
            [[ $qt_layers != *" $layer "* ]]; then
            echo "$file:$line: $layer/ includes Qt, which only ui/ and app/ use: $text" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' "$layer" || true)
done
if [ "$status" -eq 0 ]; then
    echo "==> Every product file includes along the layer order."
fi
exit "$status"
