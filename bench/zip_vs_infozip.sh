#!/usr/bin/env bash
# Packs and expands generated courses with the program's archive code and with Info-ZIP (`zip -6`,
# `unzip`), and packs the course with `tar | pigz -6 -p8` too, and prints the medians, their ratios,
# the goals and the load. Run by hand from the source folder;
# it builds an optimised tree of its own (BENCH_BUILD, default build-bench; BENCH_JOBS compile
# jobs, default 3). Not part of `make test`.
#
#   bench/zip_vs_infozip.sh [screens] [runs]     (defaults: 2000 screen folders, 5 runs)
#
# The courses: one of <screens> screen folders (small pages, learning-control and message files,
# small pictures, a few large pictures and a movie of about 100 MB of incompressible and
# compressible parts), and two of 2,000 and 8,000 small pages in one folder. Every timing is the
# median of <runs> runs, ours and Info-ZIP's alternating, so that a change in the machine's load
# falls on both. Both expansions read the same archive: ours first, then Info-ZIP's.
#
# Exits 1 when a goal is missed (our archive larger than 101% of Info-ZIP's, or a timing above its
# goal: the load printed beside the figures tells a busy machine), 2 when it cannot run.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$source_dir/build-bench}
screens=${1:-2000}
runs=${2:-5}
(( runs >= 5 )) || { echo "zip_vs_infozip: at least 5 runs" >&2; exit 2; }

command -v zip >/dev/null && command -v unzip >/dev/null && command -v zipinfo >/dev/null && command -v pigz >/dev/null || {
  echo "zip_vs_infozip: Info-ZIP zip, unzip and zipinfo and pigz are needed (scripts/install-deps.sh installs them)" >&2
  exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! { cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVT_SANITIZE=OFF -DVT_GUI=OFF \
         -DVT_TESTS=ON && cmake --build "$build" --target bench_zip_tool -j "${BENCH_JOBS:-3}"; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 2
fi
tool="$build/bench/bench_zip_tool"
"$tool" generate "$work/c0000001" "$screens"
"$tool" flat "$work/flat2000" 2000
"$tool" flat "$work/flat8000" 8000
cp "$work/c0000001/movies/movie.mpg" "$work/movie.mpg"

now() { date +%s.%N; }
# Seconds one run of a command takes; its output is dropped.
seconds() {
  local start end
  start=$(now)
  "$@" >/dev/null
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Times <runs> pairs: "ours" and "theirs" are functions that take "clear" (remove what the last
# run left, untimed) or "run". Sets t_ours and t_theirs to the medians.
pair() {
  local ours=$1 theirs=$2 a=() b=() i
  for ((i = 0; i < runs; i++)); do
    "$ours" clear; a+=("$(seconds "$ours" run)")
    "$theirs" clear; b+=("$(seconds "$theirs" run)")
  done
  t_ours=$(median "${a[@]}")
  t_theirs=$(median "${b[@]}")
}

ours_pack() { if [[ $1 == run ]]; then "$tool" compress "$work/ours.zip" "$work/c0000001"; else rm -f "$work/ours.zip"; fi; }
infozip_pack() { if [[ $1 == run ]]; then (cd "$work" && zip -q -r -6 infozip.zip c0000001); else rm -f "$work/infozip.zip"; fi; }
pigz_pack() { if [[ $1 == run ]]; then (cd "$work" && tar -cf - c0000001 | pigz -6 -p8 >course.tar.gz); else rm -f "$work/course.tar.gz"; fi; }
ours_movie() { if [[ $1 == run ]]; then "$tool" compress "$work/movie-ours.zip" "$work/movie.mpg"; else rm -f "$work/movie-ours.zip"; fi; }
infozip_movie() { if [[ $1 == run ]]; then (cd "$work" && zip -q -6 movie-infozip.zip movie.mpg); else rm -f "$work/movie-infozip.zip"; fi; }
# Expanding: $archive is the archive both read.
ours_unpack() { if [[ $1 == run ]]; then "$tool" expand "$archive" "$work/x-ours"; else rm -rf "$work/x-ours"; fi; }
infozip_unpack() { if [[ $1 == run ]]; then unzip -q "$archive" -d "$work/x-infozip"; else rm -rf "$work/x-infozip"; fi; }

files=$(find "$work/c0000001" -type f | wc -l)
bytes=$(du -sb "$work/c0000001" | cut -f1)
cores=$(nproc)
printf 'course: %d screens, %d files, %d bytes; %d cores, load average %s; median of %d runs each\n' \
  "$screens" "$files" "$bytes" "$cores" "$(cut -d' ' -f1-3 /proc/loadavg)" "$runs"

pair ours_pack infozip_pack
t_pack_ours=$t_ours t_pack_infozip=$t_theirs
load_pack=$(cut -d' ' -f1-3 /proc/loadavg)
pair ours_pack pigz_pack
t_pack2_ours=$t_ours t_pack_pigz=$t_theirs
pair ours_movie infozip_movie
t_movie_ours=$t_ours t_movie_infozip=$t_theirs
archive="$work/ours.zip"
pair ours_unpack infozip_unpack
t_unpack_ours=$t_ours t_unpack_infozip=$t_theirs
# Both expansions must give back the course.
diff -r "$work/c0000001" "$work/x-ours/c0000001" >/dev/null
diff -r "$work/c0000001" "$work/x-infozip/c0000001" >/dev/null
archive="$work/infozip.zip"
pair ours_unpack infozip_unpack
t_unpack2_ours=$t_ours t_unpack2_infozip=$t_theirs
diff -r "$work/c0000001" "$work/x-ours/c0000001" >/dev/null

# The flat courses, packed once by us; both expand our archive.
"$tool" compress "$work/flat2000.zip" "$work/flat2000"
"$tool" compress "$work/flat8000.zip" "$work/flat8000"
archive="$work/flat2000.zip"
pair ours_unpack infozip_unpack
t_flat2_ours=$t_ours t_flat2_infozip=$t_theirs
archive="$work/flat8000.zip"
pair ours_unpack infozip_unpack
t_flat8_ours=$t_ours t_flat8_infozip=$t_theirs
load_flat=$(cut -d' ' -f1-3 /proc/loadavg)
diff -r "$work/flat8000" "$work/x-ours/flat8000" >/dev/null

# Info-ZIP must read our archives: every entry's CRC tested, every entry listed with its fields.
for a in ours.zip movie-ours.zip flat8000.zip; do unzip -tqq "$work/$a"; done
entries_ours=$(zipinfo -1 "$work/ours.zip" | wc -l)
entries_infozip=$(zipinfo -1 "$work/infozip.zip" | wc -l)
if [[ $entries_ours != "$entries_infozip" ]]; then
  echo "zip_vs_infozip: zipinfo lists $entries_ours entries in ours, $entries_infozip in Info-ZIP's" >&2
  exit 1
fi
zipinfo -v "$work/ours.zip" >/dev/null

size_ours=$(stat -c %s "$work/ours.zip")
size_infozip=$(stat -c %s "$work/infozip.zip")

failed=0
# One row: what, ours, Info-ZIP's (or the other figure), the ratio, and the goal it must not pass
# ("-" for none).
row() {
  local what=$1 a=$2 b=$3 goal=$4 r verdict=""
  r=$(ratio "$a" "$b")
  if [[ $goal != - ]]; then
    if awk -v r="$r" -v g="$goal" 'BEGIN { exit !(r <= g) }'; then verdict="goal <= $goal met"; else verdict="goal <= $goal NOT MET"; failed=1; fi
  fi
  printf '%-40s %14s %14s %8s  %s\n' "$what" "$a" "$b" "$r" "$verdict"
}
printf '%-40s %14s %14s %8s\n' "" "ours" "Info-ZIP" "ratio"
row "archive size (bytes)" "$size_ours" "$size_infozip" 1.01
row "pack the course (s)" "$t_pack_ours" "$t_pack_infozip" 0.5
row "pack the movie alone (s)" "$t_movie_ours" "$t_movie_infozip" 0.4
row "expand our archive (s)" "$t_unpack_ours" "$t_unpack_infozip" 0.8
row "expand Info-ZIP's archive (s)" "$t_unpack2_ours" "$t_unpack2_infozip" -
row "expand 2,000 files in one folder (s)" "$t_flat2_ours" "$t_flat2_infozip" -
row "expand 8,000 files in one folder (s)" "$t_flat8_ours" "$t_flat8_infozip" 1.0
printf '%-40s %14s %14s\n' "" "ours" "tar|pigz -6 -p8"
row "pack the course (s)" "$t_pack2_ours" "$t_pack_pigz" 0.75
printf 'load average: %s after packing, %s after the flat expansions, %s at the end\n' "$load_pack" "$load_flat" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-40s %14s %14s\n' "" "8,000 files" "2,000 files"
row "ours: 8,000 against 2,000 files (s)" "$t_flat8_ours" "$t_flat2_ours" 4.5
if awk -v a="$size_ours" -v b="$size_infozip" 'BEGIN { exit !(a > b * 1.01) }'; then
  echo "zip_vs_infozip: our archive is larger than 101% of Info-ZIP's" >&2
  exit 1
fi
if (( failed != 0 )); then
  echo "zip_vs_infozip: goals not met on this run (load average $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  exit 1
fi
