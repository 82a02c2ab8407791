#!/usr/bin/env bash
# Times the whole Tralmet program converting a tree of 200 old materials, from the process start
# to its summary box, against `cp -r` of the same tree followed by `sync`, and prints both medians,
# their ratio and the load. Run by hand from the source folder; it builds an optimised tree
# (BENCH_BUILD, default build-rel; BENCH_JOBS compile jobs, default 2). Not part of `make test`.
#
#   bench/tralmet_vs_cp.sh [runs]     (default 5, at least 5)
#
# `tralmet FOLDER` is what a teacher runs: the window opens, the run starts at once, and the
# summary box shows when every material is converted and on the disk. bench_wait_mapped starts it
# and reports the milliseconds until that box (the window titled exactly with the program's
# caption; the main window's caption is longer) is mapped; the program is then ended. Each run of
# ours converts a fresh copy of the tree, made and synced before the clock starts, in a new empty
# HOME, so that every run is a first start as a new user's. The two take turns (ours first in
# even rounds); the tree is the one bench_convert_tree converts without the window.
#
# Exits 1 when ours takes more than 5 times the anchor's time, 2 when it cannot run.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$source_dir/build-rel}
runs=${1:-5}
goal=5
materials=200
caption="YelvoWriterVer2.0E用教材コンバータ"
source "$source_dir/bench/window_bench.sh"
window_bench_start tralmet_vs_cp "$runs" tralmet bench_convert_tree bench_wait_mapped
tralmet="$build/bin/tralmet"
make_tree="$build/bench/bench_convert_tree"
wait_mapped="$build/bench/bench_wait_mapped"

"$make_tree" tree "$work/pristine"
files=$(find "$work/pristine" -type f | wc -l)

# Milliseconds from Tralmet's start to its summary box, converting a fresh copy of the tree.
ours_ms() {
  local home
  rm -rf "$work/tree"
  cp -r "$work/pristine" "$work/tree"
  sync
  home=$(mktemp -d "$work/home.XXXXXX")
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
    "$wait_mapped" "=$caption" 600 "$tralmet" "$work/tree" 2>>"$work/runs.log" || {
      echo "tralmet_vs_cp: no summary box from $tralmet" >&2
      cat "$work/runs.log" >&2
      exit 2
    }
  rm -rf "$home"
  # Every material must have been converted: none keeps the old version line.
  local old
  old=$({ grep -l '^VER=1\.9' "$work"/tree/*/course.cap || true; } | wc -l)
  ((old == 0)) || { echo "tralmet_vs_cp: $old of $materials materials were not converted" >&2; exit 2; }
}
anchor_ms() {
  rm -rf "$work/copy"
  sync
  local t0 t1
  t0=$(date +%s%N)
  cp -r "$work/pristine" "$work/copy"
  sync
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}

ours=() theirs=()
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    ours+=("$(ours_ms)")
    theirs+=("$(anchor_ms)")
  else
    theirs+=("$(anchor_ms)")
    ours+=("$(ours_ms)")
  fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
m_ours=$(median "${ours[@]}")
m_theirs=$(median "${theirs[@]}")
ratio=$(awk -v a="$m_ours" -v b="$m_theirs" 'BEGIN { printf "%.2f", a / b }')
printf 'Tralmet over %d materials (%d files), process start to the summary box, median of %d runs each;\n' \
  "$materials" "$files" "$runs"
printf '%d cores, load average %s before, %s after\n' "$(nproc)" "$load_before" "$load_after"
printf '  tralmet FOLDER:      %8.1f ms   (%s)\n' "$m_ours" "${ours[*]}"
printf '  cp -r + sync:        %8.1f ms   (%s)\n' "$m_theirs" "${theirs[*]}"
if awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r <= g) }'; then
  printf '  ratio %sx, goal at most %sx: met\n' "$ratio" "$goal"
else
  printf '  ratio %sx, goal at most %sx: MISSED\n' "$ratio" "$goal"
  exit 1
fi
