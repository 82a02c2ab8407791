# Shared by the benchmarks that time a program's window from outside (sourced, not run):
#
#   window_bench_start NAME RUNS TARGET...
#
# checks that RUNS is at least 5 and that Xvfb is there, makes the scratch folder `work` (removed
# at exit), builds TARGET... in the optimised tree `build` (BENCH_BUILD, default build-rel;
# BENCH_JOBS compile jobs, default 2), and starts an Xvfb display of its own (-displayfd tells
# the number it took) as DISPLAY. NAME starts every message; a failure exits 2.
#
#   median N...     the median of the numbers, to one decimal

window_bench_start() {
  local name=$1 runs=$2
  shift 2
  ((runs >= 5)) || { echo "$name: at least 5 runs" >&2; exit 2; }
  command -v Xvfb >/dev/null || { echo "$name: Xvfb is needed" >&2; exit 2; }
  work=$(mktemp -d)
  xvfb_pid=
  trap window_bench_cleanup EXIT
  if ! { cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVT_SANITIZE=OFF -DVT_TESTS=ON &&
         cmake --build "$build" --target "$@" -j "${BENCH_JOBS:-2}"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 2
  fi
  Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "$name: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

window_bench_cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
