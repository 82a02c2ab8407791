#!/usr/bin/env bash
# Times Veltrin's start-up to its main window against a minimal wxWidgets frame started the same
# way, and prints both medians, their ratio and the load. Run by hand from the source folder; it
# builds an optimised tree (BENCH_BUILD, default build-rel; BENCH_JOBS compile jobs, default 2).
# Not part of `make test`.
#
#   bench/startup_vs_wx.sh [runs]     (default 7, at least 5)
#
# The frame starts with GTK's OpenGL set-up left out (GDK_GL=disable), as the program starts: the
# comparison is of what remains, not of a set-up only the anchor does.
#
# Both programs run on one Xvfb display that this script starts, in turns (ours first in even
# rounds, the frame first in odd ones), each with a new empty HOME and XDG_CONFIG_HOME, so that
# every start of ours is a first start that seeds the user's settings from the build's shared
# tree. bench_wait_mapped starts each one and reports the milliseconds until its window (titled
# "Veltrin", or "Minimal frame") is mapped; the program is then ended. The splash comes first and
# does not count: the time is the main window's.
#
# Exits 1 when ours takes more than 1.3 times the frame's time, 2 when it cannot run.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$source_dir/build-rel}
runs=${1:-7}
goal=1.3
source "$source_dir/bench/window_bench.sh"
window_bench_start startup_vs_wx "$runs" veltrin bench_minimal_frame bench_wait_mapped
veltrin="$build/bin/veltrin"
frame="$build/bench/bench_minimal_frame"
wait_mapped="$build/bench/bench_wait_mapped"

# Milliseconds until the window titled $1 of the command after it is mapped, in a fresh home.
start_ms() {
  local title=$1 home
  shift
  home=$(mktemp -d "$work/home.XXXXXX")
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
    "$wait_mapped" "$title" 30 "$@" 2>>"$work/runs.log" || {
      echo "startup_vs_wx: no window \"$title\" from $1" >&2
      cat "$work/runs.log" >&2
      exit 2
    }
  # A start of ours that stopped short (a message box of the same title) seeded no settings.
  if [[ $title == Veltrin && ! -f $home/.config/yelvo/vtnedit.ini ]]; then
    echo "startup_vs_wx: $1 seeded no settings in a fresh home; not a normal first start" >&2
    exit 2
  fi
  rm -rf "$home"
}

# One start of each untimed: the files both read come into the page cache alike.
start_ms "Veltrin" "$veltrin" >/dev/null
GDK_GL=disable start_ms "Minimal frame" "$frame" >/dev/null
ours=() theirs=()
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    ours+=("$(start_ms "Veltrin" "$veltrin")")
    theirs+=("$(GDK_GL=disable start_ms "Minimal frame" "$frame")")
  else
    theirs+=("$(GDK_GL=disable start_ms "Minimal frame" "$frame")")
    ours+=("$(start_ms "Veltrin" "$veltrin")")
  fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
m_ours=$(median "${ours[@]}")
m_theirs=$(median "${theirs[@]}")
ratio=$(awk -v a="$m_ours" -v b="$m_theirs" 'BEGIN { printf "%.2f", a / b }')
printf 'start-up to the main window mapped, median of %d runs each; %d cores, load average %s before, %s after\n' \
  "$runs" "$(nproc)" "$load_before" "$load_after"
printf '  Veltrin:             %8.1f ms   (%s)\n' "$m_ours" "${ours[*]}"
printf '  minimal wx frame:    %8.1f ms   (%s)\n' "$m_theirs" "${theirs[*]}"
if awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }'; then
  printf '  ratio %sx, goal at most %sx: met\n' "$ratio" "$goal"
else
  printf '  ratio %sx, goal at most %sx: MISSED\n' "$ratio" "$goal"
  exit 1
fi
