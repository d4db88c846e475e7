#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
# Arguments are passed to the game (for example --level classic:57).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ] \
   && [ "${SDL_VIDEODRIVER:-}" != "dummy" ]; then
  cat >&2 <<'MSG'
No display found (DISPLAY and WAYLAND_DISPLAY are unset), so the game cannot open a window here.
Run it headless instead, for example:
  build/release/pourlume --headless --frames 600
or start it under a virtual display:
  xvfb-run -s "-screen 0 1280x1024x24" build/release/pourlume
MSG
  exit 1
fi
exec build/release/pourlume "$@"
