#!/usr/bin/env bash
# Crash durability: plays the game unattended on a user folder, kills it with SIGKILL at a random
# moment, starts it again on the same folder, and repeats. After every kill both preference stores
# must pass SQLite's integrity check, and the next start must load coins, levels, props and owned
# themes no lower than what the killed run last reported as committed (its "committed" lines, see
# docs/soak.md; the protected store is sealed, so the game's own report is the only witness).
#
#   scripts/kill-soak.sh [-n KILLS] [-j FOLDERS] [-d DIR] [-t MAX_SECONDS] [-s SEED] BINARY
#
# -j runs that many independent user folders side by side (DIR/u1, DIR/u2, ...), sharing the
# kills between them. Exit 0 when nothing was lost, 1 on the first loss, damage or stuck run.
set -uo pipefail

kills=200
folders=1
dir=""
max_delay=3
seed=""
while getopts "n:j:d:t:s:" opt; do
  case "$opt" in
    n) kills=$OPTARG ;;
    j) folders=$OPTARG ;;
    d) dir=$OPTARG ;;
    t) max_delay=$OPTARG ;;
    s) seed=$OPTARG ;;
    *) sed -n 8,10p "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -ne 1 ] || [ ! -x "$1" ]; then
  sed -n 8,10p "$0" >&2
  exit 2
fi
binary=$1
if [ -z "$dir" ]; then
  dir=$(mktemp -d /tmp/kill-soak.XXXXXX)
fi
mkdir -p "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The fields of a loaded or committed line, as "coins classic challenge season add undo hint themes".
fields_of() {
  sed -E 's/^[a-z]+ //; s/[a-z]+=//g' <<<"$1"
}

# Whether every value of $2 is at least the one of $1; the challenge level counts within its
# season (a new season starts again at level 1). Coins may be fewer only where more themes are
# owned: autoplay buys themes, and a purchase is the coins and the theme together, so coins spent
# on a theme that is not owned afterwards count as lost.
not_below() {
  local -a was now
  read -r -a was <<<"$(fields_of "$1")"
  read -r -a now <<<"$(fields_of "$2")"
  local i
  for i in 1 4 5 6 7; do
    [ "${now[$i]}" -ge "${was[$i]}" ] || return 1
  done
  [ "${now[0]}" -ge "${was[0]}" ] || [ "${now[7]}" -gt "${was[7]}" ] || return 1
  [ "${now[3]}" -gt "${was[3]}" ] && return 0
  [ "${now[3]}" -eq "${was[3]}" ] && [ "${now[2]}" -ge "${was[2]}" ]
}

# Prints the problem and returns 1 when a store of the folder is damaged.
stores_whole() {
  local user=$1 db answer
  for db in "$user/prefs.db" "$user/protected.db"; do
    [ -e "$db" ] || continue
    answer=$(sqlite3 "$db" "PRAGMA integrity_check;" 2>&1)
    if [ "$answer" != "ok" ]; then
      echo "$db fails the integrity check: $answer"
      return 1
    fi
  done
}

# Waits up to 60 s for a line starting with $2 in the file $1, or for the process $3 to end.
wait_for_line() {
  local file=$1 prefix=$2 pid=$3 tries=0
  while ! grep -q "^$prefix" "$file" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || return 1
    tries=$((tries + 1))
    [ $tries -lt 3000 ] || return 1
    sleep 0.02
  done
}

# A random pause from 0 to max_delay seconds, in milliseconds.
random_pause() {
  local ms=$(( (RANDOM * 32768 + RANDOM) % (max_delay * 1000 + 1) ))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
}

# One user folder: $2 kills. Every fifth kill is blind (at any moment from the start, before or
# during loading); the others come after the run has reported what it loaded.
soak_folder() {
  local user=$1 count=$2 committed="" i
  mkdir -p "$user"
  for ((i = 1; i <= count; i++)); do
    local out="$user/run.out"
    : >"$out"
    "$binary" --headless --autoplay 100000000 --user-dir "$user" >"$out" 2>"$user/run.err" &
    local pid=$!
    local blind=$((i % 5 == 0))
    if [ $blind -eq 0 ] && ! wait_for_line "$out" "loaded" "$pid"; then
      echo "$user run $i: the game did not open"; tail -5 "$user/run.err"
      kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
      return 1
    fi
    random_pause
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if grep -q "^autoplay \(stuck\|error\)" "$out"; then
      echo "$user run $i: $(grep "^autoplay" "$out")"
      return 1
    fi
    local loaded
    loaded=$(grep -m1 "^loaded " "$out")
    if [ -n "$loaded" ] && [ -n "$committed" ] && ! not_below "$committed" "$loaded"; then
      echo "$user run $i: lost progress: the last run committed \"$committed\", this one loaded \"$loaded\""
      return 1
    fi
    local last
    last=$(grep "^committed " "$out" | tail -1)
    if [ -n "$last" ]; then
      if [ -n "$loaded" ] && ! not_below "$loaded" "$last"; then
        echo "$user run $i: committed \"$last\" below what it loaded \"$loaded\""
        return 1
      fi
      committed=$last
    elif [ -n "$loaded" ]; then
      committed=$loaded
    fi
    if ! stores_whole "$user"; then
      return 1
    fi
  done
  # The last start must open and play a level to its reward on what the kills left.
  local out="$user/final.out"
  if ! "$binary" --headless --autoplay 1 --user-dir "$user" >"$out" 2>"$user/final.err"; then
    echo "$user: the final run failed: $(tail -2 "$out")"
    return 1
  fi
  local loaded
  loaded=$(grep -m1 "^loaded " "$out")
  if [ -n "$committed" ] && ! not_below "$committed" "$loaded"; then
    echo "$user final run: lost progress: committed \"$committed\", loaded \"$loaded\""
    return 1
  fi
  echo "$user: $count kills, nothing lost; last loaded: ${loaded#loaded }"
}

[ -n "$seed" ] && RANDOM=$seed
start=$SECONDS
pids=()
for ((f = 1; f <= folders; f++)); do
  share=$((kills / folders + (f <= kills % folders ? 1 : 0)))
  RANDOM=$((${seed:-$$} + f))
  soak_folder "$dir/u$f" "$share" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
echo "kill-soak: $kills kills over $folders folders in $((SECONDS - start)) s: $([ $status -eq 0 ] && echo "nothing lost" || echo FAILED)"
exit $status
