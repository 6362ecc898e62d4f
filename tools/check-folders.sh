#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder it may not reach (docs/folders.md).
# The game's own headers are included from src/ ("core/Modules.h"), so the first part of the
# path names the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-src}

# What each folder may include besides itself.
declare -A allowed=(
    [platform]=""
    [core]="platform persistence localization"
    [persistence]="platform core localization"
    [localization]="platform core persistence"
    [world]="platform core persistence localization hero shop services"
    [hero]="platform core persistence localization world shop services"
    [shop]="platform core persistence localization world hero services"
    [missions]="platform core persistence localization world hero shop services"
    [online]="platform core persistence localization world hero shop services"
    [race]="platform core persistence localization world hero shop services online"
    [social]="platform core persistence localization world hero shop services online"
    [settings]="platform core persistence localization world hero services"
    [services]="platform core persistence localization"
    [progress]="platform core persistence localization world hero shop services online"
    [pages]="platform core persistence localization world hero shop missions online race social settings services progress"
    [content]="platform core persistence localization world hero shop missions online race social settings services progress pages"
    [app]="platform core persistence localization world hero shop missions online race social settings services progress pages content sim"
    [sim]="platform core persistence localization world hero shop missions online race social settings services progress pages content app"
)
# Single headers a folder reaches across the rule, each with its reason in docs/folders.md.
exceptions=(
    "persistence/ModulesSavedRecord.cpp online/GetCountryPlayer.h"
)

status=0
while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    rest=${rest#*:}
    [[ $rest =~ \#[[:space:]]*include[[:space:]]+\"([^\"]+)\" ]] || continue
    header=${BASH_REMATCH[1]}
    from=${file#"$root"/}
    from=${from%%/*}
    to=${header%%/*}
    [ "$from" = "$to" ] && continue
    if [ -z "${allowed[$from]+set}" ]; then
        echo "check-folders: $file: the folder '$from' has no rule in tools/check-folders.sh" >&2
        status=1
        continue
    fi
    [ -z "${allowed[$to]+set}" ] && continue  # not a game folder (a header next to the file)
    case " ${allowed[$from]} " in *" $to "*) continue ;; esac
    relative=${file#"$root"/}
    for exception in "${exceptions[@]}"; do
        [ "$exception" = "$relative $header" ] && continue 2
    done
    echo "check-folders: $file includes $header, but $from/ may not include $to/ (docs/folders.md)" >&2
    status=1
done < <(grep -rnE '^\s*#\s*include\s+"[a-z]+/' "$root" --include='*.h' --include='*.cpp')

[ "$status" = 0 ] && echo "check-folders: every include of $root/ follows docs/folders.md"
exit "$status"
