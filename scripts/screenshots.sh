#!/usr/bin/env bash
# Takes the pictures of the tubes and liquid with the headless renderer at 1080 x 1920:
#   rest-12-colours.png   classic level 739 (fourteen tubes, all twelve colours) at rest
#   pour.png              classic level 57 mid-pour: the tube tilted on the receiver, the stream
#   closing.png           guide level 1 solved: caps dropping, the bursts flying, bubbles
#   solved-confetti.png   the same a moment later: the guided level's confetti
#   hidden-layers.png     classic level 20, whose lower layers are hidden under question marks
#   themes.png            one tube in each of the nine liquid themes
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (default /tmp/pourlume-shots; keep them out of
# the repository). POURLUME_BIN picks the game binary (default build/release/pourlume, built
# when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-/tmp/pourlume-shots}"
bin="${POURLUME_BIN:-build/release/pourlume}"
if [ ! -x "$bin" ]; then
  ./scripts/build.sh release
fi
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# One run: NAME, then the game's options; the script comes from standard input. Each run gets a
# fresh player so that no saved progress or theme changes the picture.
shoot() {
  local name="$1"
  shift
  "$bin" --headless --size 1080x1920 --user-dir "$work/$name" --start-time "2026/12/23 12:00:00" \
    "$@" --script - >"$work/$name.log" 2>&1 || {
    echo "screenshots: the run for $name failed; its output:" >&2
    cat "$work/$name.log" >&2
    exit 1
  }
  echo "$out/$name.png"
}

# The tubes fade in one after another and fill; with fourteen tubes that takes two seconds.
shoot rest-12-colours --level classic:739 <<EOF
wait 3
shot $out/rest-12-colours.png
EOF

# A lift, then the travel (0.3 s); 0.38 s after the second tap the source is tilted on the
# receiver with the stream running into it.
shoot pour --level classic:57 <<EOF
wait 1.5
tube 0
wait 0.15
tube 7
wait 0.38
shot $out/pour.png
EOF

# The last pour of the level, the travel home, 0.5 s, then caps, bursts and bubbles; the
# guided level's confetti follows once the caps sit.
shoot closing --level guide:1 <<EOF
wait 1.5
tube 0
wait 0.15
tube 1
wait 1.65
shot $out/closing.png
wait 1.1
shot $out/solved-confetti.png
EOF
echo "$out/solved-confetti.png"

shoot hidden-layers --level classic:20 <<EOF
wait 2.5
shot $out/hidden-layers.png
EOF

shoot themes --sample-themes <<EOF
wait 1.5
shot $out/themes.png
EOF
