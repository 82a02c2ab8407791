#!/usr/bin/env bash
# Packs and expands one generated course (about 200 MB in a few thousand files: pages, learning-
# control and message files, pictures) with the program's archive code and with Info-ZIP
# (`zip -r -6`, `unzip`), and prints sizes, times and their ratios. Run by hand from the source
# folder; it builds an optimised tree of its own (BENCH_BUILD, default build-bench; BENCH_JOBS
# compile jobs, default 4). Not part of `make test`.
#
#   bench/zip_vs_infozip.sh [screens]     (default 600 screen folders)
#
# Exits 1 when our archive is larger than 101% of Info-ZIP's.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$source_dir/build-bench}
screens=${1:-600}
runs=3

command -v zip >/dev/null && command -v unzip >/dev/null && command -v zipinfo >/dev/null || {
  echo "zip_vs_infozip: Info-ZIP zip, unzip and zipinfo are needed (scripts/install-deps.sh installs them)" >&2
  exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! { cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVT_SANITIZE=OFF -DVT_GUI=OFF \
         -DVT_TESTS=ON && cmake --build "$build" --target bench_zip_tool -j "${BENCH_JOBS:-4}"; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 2
fi
tool="$build/bench/bench_zip_tool"
"$tool" generate "$work/c0000001" "$screens"
files=$(find "$work/c0000001" -type f | wc -l)
bytes=$(du -sb "$work/c0000001" | cut -f1)

now() { date +%s.%N; }
# The best of $runs runs of a command, in seconds; the command's own output is dropped.
best_time() {
  local best="" start end t
  for ((i = 0; i < runs; i++)); do
    "$@" "$i" >/dev/null
    start=$(now)
    "$@" run >/dev/null
    end=$(now)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [[ -z "$best" ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

# Each step takes "<n>" first to clear what the last run left, then "run" to do the timed work.
ours_pack() { if [[ $1 == run ]]; then "$tool" compress "$work/ours.zip" "$work/c0000001"; else rm -f "$work/ours.zip"; fi; }
infozip_pack() { if [[ $1 == run ]]; then (cd "$work" && zip -q -r -6 infozip.zip c0000001); else rm -f "$work/infozip.zip"; fi; }
ours_unpack() { if [[ $1 == run ]]; then "$tool" expand "$work/ours.zip" "$work/x-ours"; else rm -rf "$work/x-ours"; fi; }
infozip_unpack() { if [[ $1 == run ]]; then unzip -q "$work/infozip.zip" -d "$work/x-infozip"; else rm -rf "$work/x-infozip"; fi; }

t_ours_pack=$(best_time ours_pack)
t_infozip_pack=$(best_time infozip_pack)
t_ours_unpack=$(best_time ours_unpack)
t_infozip_unpack=$(best_time infozip_unpack)

# Both expansions must give back the course, and Info-ZIP must read our archive: test every
# entry's CRC and list every entry with its header fields.
diff -r "$work/c0000001" "$work/x-ours/c0000001" >/dev/null
diff -r "$work/c0000001" "$work/x-infozip/c0000001" >/dev/null
unzip -tqq "$work/ours.zip"
entries_ours=$(zipinfo -1 "$work/ours.zip" | wc -l)
entries_infozip=$(zipinfo -1 "$work/infozip.zip" | wc -l)
if [[ $entries_ours != "$entries_infozip" ]]; then
  echo "zip_vs_infozip: zipinfo lists $entries_ours entries in ours, $entries_infozip in Info-ZIP's" >&2
  exit 1
fi
zipinfo -v "$work/ours.zip" >/dev/null

size_ours=$(stat -c %s "$work/ours.zip")
size_infozip=$(stat -c %s "$work/infozip.zip")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

printf 'course: %d files, %d bytes, %d archive entries (best of %d runs each)\n' "$files" "$bytes" "$entries_ours" "$runs"
printf '%-22s %14s %14s %8s\n' "" "ours" "Info-ZIP" "ratio"
printf '%-22s %14d %14d %8.4f\n' "archive size (bytes)" "$size_ours" "$size_infozip" "$(ratio "$size_ours" "$size_infozip")"
printf '%-22s %14.3f %14.3f %8.4f\n' "pack time (s)" "$t_ours_pack" "$t_infozip_pack" "$(ratio "$t_ours_pack" "$t_infozip_pack")"
printf '%-22s %14.3f %14.3f %8.4f\n' "expand time (s)" "$t_ours_unpack" "$t_infozip_unpack" "$(ratio "$t_ours_unpack" "$t_infozip_unpack")"

if awk -v a="$size_ours" -v b="$size_infozip" 'BEGIN { exit !(a > b * 1.01) }'; then
  echo "zip_vs_infozip: our archive is larger than 101% of Info-ZIP's" >&2
  exit 1
fi
