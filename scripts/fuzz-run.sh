#!/usr/bin/env bash
# fuzz-run.sh <build-folder> <seconds> <jobs> [target...]
#
# Runs each libFuzzer binary fuzz_<target> of the build folder for <seconds> over a copy of its
# corpus fuzz/corpus/<target>/ and its named inputs fuzz/regressions/<target>/, <jobs> targets at a
# time, then merges the old corpus and the run's inputs into a fresh corpus of the inputs that add
# coverage (scripts/fuzz-merge.sh), so that the corpus never keeps what later inputs cover as well.
# The run goes on past a crash (fork mode); every crashing, leaking or hanging input is kept in
# <build>/findings/<target>/.
# Prints one line per target and exits non-zero when any target has findings.
set -euo pipefail

build=${1:?build folder}
seconds=${2:?seconds per target}
jobs=${3:?targets at once}
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

if [[ $# -eq 0 ]]; then
  set -- $(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
fi

run_one() {
  local name=$1 seconds=$2 build=$3 root=$4
  local bin=$build/fuzz/fuzz_$name corpus=$root/fuzz/corpus/$name named=$root/fuzz/regressions/$name
  local work=$build/fuzz-work/$name findings=$build/findings/$name log=$build/fuzz-work/$name.log
  [[ -x "$bin" ]] || { echo "$name: no binary $bin" >&2; return 1; }
  rm -rf "$work" "$findings"
  mkdir -p "$work" "$findings" "$corpus"
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  [[ -d "$named" ]] && cp -r "$named"/. "$work"/
  # Harnesses that need a private folder make it below TMPDIR; keep those inside the build.
  local tmp=$build/fuzz-work/$name.tmp
  rm -rf "$tmp"; mkdir -p "$tmp"
  (cd "$work/.." && TMPDIR=$tmp "$bin" "$work" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
     -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
     -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1) || true
  "$root/scripts/fuzz-merge.sh" "$build" "$name" "$work" >"$log.merge" 2>&1 \
    || echo "$name: merge failed, see $log.merge" >&2
  # The coverage the merged corpus and the named inputs reach, for the README's table.
  local inputs=("$corpus")
  [[ -d "$named" ]] && inputs+=("$named")
  (cd "$work/.." && TMPDIR=$tmp "$bin" -runs=0 -timeout=20 -rss_limit_mb=3072 "${inputs[@]}" >"$log.cov" 2>&1) || true
  rm -rf "$tmp"
  local counters cov files found
  counters=$(sed -n 's/.*(\([0-9]*\) inline 8-bit counters).*/\1/p' "$log.cov" | head -1)
  cov=$(grep -o 'cov: [0-9]*' "$log.cov" | tail -1 | grep -o '[0-9]*' || echo '?')
  files=$(find "$corpus" -type f | wc -l)
  found=$(find "$findings" -type f | wc -l)
  printf '%-24s counters %7s  covered %6s  corpus %5s  findings %s\n' "$name" "$counters" "$cov" "$files" "$found"
}
export -f run_one

printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build" "$root" \
  | tee "$build/fuzz-run-summary.txt"
if [[ -n $(find "$build/findings" -type f 2>/dev/null | head -1) ]]; then
  echo "fuzz-run: findings in $build/findings/" >&2
  exit 1
fi
