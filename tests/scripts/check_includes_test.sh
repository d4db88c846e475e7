#!/usr/bin/env bash
# The include check fails on a planted upward include and on a sideways one between engine
# modules, names the file and line, and passes on a tree whose includes all point down.
set -euo pipefail
check="$1/scripts/check-includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/core" "$tree/engine/render" "$tree/engine/ui" "$tree/game" "$tree/puzzle"
printf '#include "engine/core/Log.h"\n' > "$tree/engine/render/Down.h"
printf '#include "puzzle/Model_MapInfo.h"\n#include "engine/ui/Image.h"\n' > "$tree/game/Down.cpp"
"$check" "$tree" >/dev/null || { echo "a tree with only downward includes was refused"; exit 1; }

printf '// planted\n#include "game/DataMgr.h"\n' > "$tree/engine/core/Planted.h"
printf '#include "engine/ui/Button.h"\n' > "$tree/engine/render/Sideways.cpp"
mkdir -p "$tree/puzzle"
printf '#include "engine/tween/internal/Tween.h"\n' > "$tree/puzzle/Inside.cpp"
if output=$("$check" "$tree" 2>&1); then
  echo "planted includes were not found"; exit 1
fi
grep -q 'engine/core/Planted.h:2: includes "game/DataMgr.h"' <<<"$output" || { echo "$output"; exit 1; }
grep -q 'engine/render/Sideways.cpp:1: includes "engine/ui/Button.h"' <<<"$output" || { echo "$output"; exit 1; }
grep -q 'puzzle/Inside.cpp:1: includes "engine/tween/internal/Tween.h"' <<<"$output" || { echo "$output"; exit 1; }
echo "check-includes refuses upward and sideways includes"
