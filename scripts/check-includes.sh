#!/usr/bin/env bash
# Lists every include that points up: from a lower layer or engine module to a higher one, or
# sideways between modules that do not depend on each other. Exits 1 when it finds any.
# Usage: scripts/check-includes.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# What each library may include besides itself: everything below it, as CMakeLists.txt links it.
engine_all="engine/math engine/core engine/tween engine/assets engine/storage engine/render engine/ui engine/particles engine/audio engine/loop"
declare -A allowed=(
  [engine/math]=""
  [engine/core]="engine/math"
  [engine/tween]="engine/math engine/core"
  [engine/assets]="engine/math engine/core"
  [engine/storage]="engine/math engine/core"
  [engine/render]="engine/math engine/core engine/assets"
  [engine/ui]="engine/math engine/core engine/assets engine/render"
  [engine/particles]="engine/math engine/core engine/assets engine/render"
  [engine/audio]="engine/math engine/core"
  [engine/loop]="engine/math engine/core engine/assets engine/render engine/ui engine/particles engine/tween engine/audio"
  [platform]="$engine_all"
  [framework]="$engine_all"
  [puzzle]="framework $engine_all"
  [game]="puzzle framework platform $engine_all"
  [services]="game puzzle framework platform $engine_all"
  [collections]="game puzzle framework platform $engine_all"
  [screens]="collections services game puzzle framework platform $engine_all"
  [app]="screens collections services game puzzle framework platform $engine_all"
  [testkit]="puzzle framework $engine_all"
)

# The library a path belongs to: an engine module, or the first folder.
library_of() {
  case "$1" in
    engine/tween/*) echo engine/tween ;;
    engine/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}

found=0
while IFS= read -r file; do
  from=$(library_of "$file")
  [[ -v "allowed[$from]" ]] || continue
  while IFS=: read -r line target; do
    if [[ "$target" == engine/tween/internal/* && "$from" != engine/tween ]]; then
      echo "$file:$line: includes \"$target\": the tween machinery is reached through TweenMgr and the handles"
      found=1
      continue
    fi
    to=$(library_of "$target")
    [[ "$to" == "$from" ]] && continue
    [[ -v "allowed[$to]" ]] || continue
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
      echo "$file:$line: includes \"$target\": $from may not include $to"
      found=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):.*"([^"]+)".*/\1:\2/')
done < <(find engine platform framework puzzle game services collections screens app testkit \
              -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if [[ $found -ne 0 ]]; then
  echo "check-includes: includes must point down (see docs/architecture.md)" >&2
  exit 1
fi
echo "check-includes: every include points down"
