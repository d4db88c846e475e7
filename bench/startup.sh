#!/bin/sh
# Start-up cost: process start to the first drawn splash frame (a headless run at 1080 x 1920 that
# draws its first frame and quits), next to the same binary printing --help, and the start-up's
# peak memory (maximum resident set) at that size and at the default window size. Medians of RUNS
# runs. Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build/release}
runs=${2:-15}
game="$build/pourlume"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 1; }
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT

# Microseconds (wall) and kilobytes (max RSS, from /usr/bin/time) of one run of the command.
measure() {
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$user/time" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(cat "$user/time")"
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

: >"$user/help"
: >"$user/splash"
: >"$user/rss"
: >"$user/rss_default"
for _ in $(seq "$runs"); do
    measure "$game" --help | awk '{print $1}' >>"$user/help"
    rm -rf "$user/player"
    printf 'draw\nquit\n' >"$user/script"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy measure "$game" --headless --size 1080x1920 \
        --user-dir "$user/player" --script "$user/script" >"$user/one"
    awk '{print $1}' "$user/one" >>"$user/splash"
    awk '{print $2}' "$user/one" >>"$user/rss"
    rm -rf "$user/player"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy measure "$game" --headless \
        --user-dir "$user/player" --script "$user/script" | awk '{print $2}' >>"$user/rss_default"
done
help=$(median <"$user/help")
splash=$(median <"$user/splash")
rss=$(median <"$user/rss")
rssDefault=$(median <"$user/rss_default")
awk -v h="$help" -v s="$splash" -v r="$rss" -v d="$rssDefault" 'BEGIN {
    printf "help_ms %.1f  first_splash_frame_ms %.1f  x_help %.1f  peak_rss_mb %.1f  peak_rss_mb_540x960 %.1f\n",
        h / 1000, s / 1000, (h > 0 ? s / h : 0), r / 1024, d / 1024 }'
