#!/usr/bin/env bash
# Measures the markup engine against libxml2 and the flow file against plain I/O, and prints the
# figures docs/performance.md gives, with the goals they are held to. Run by hand from
# the source folder; it builds an optimised tree of its own (BENCH_BUILD, default build-bench;
# BENCH_JOBS compile jobs, default 4). Not part of `make test`.
#
#   bench/markup_and_flow.sh [samples]     (default 7, at least 5)
#
# Repeated runs come from Google Benchmark in one process (5 repetitions, ours and the reference
# interleaved at random, medians). First runs come from one fresh process per sample (this script
# starts it, ours and the reference taking turns at going first; medians). Every figure is taken
# at 1/4 and at full size. Exits 1 when a goal is missed.
#
# The last two goals run in one process each, ours and the anchor in turns:
#   bench_markup --text-run-goal=104857600 and bench_flow --read-goal=2000 (see their heads).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$source_dir/build-bench}
samples=${1:-7}
((samples >= 5)) || { echo "markup_and_flow: at least 5 samples" >&2; exit 2; }
reps=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! { cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVT_SANITIZE=OFF -DVT_GUI=OFF \
         -DVT_TESTS=ON && cmake --build "$build" --target bench_markup bench_flow -j "${BENCH_JOBS:-4}"; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 2
fi
markup="$build/bench/bench_markup"
flow="$build/bench/bench_flow"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

sizes=(750000 3000000)
items=(1250 5000)
for s in "${sizes[@]}"; do "$markup" --write-page="$work/page_$s.html" --size="$s"; done
for n in "${items[@]}"; do "$flow" --write-flow="$work/flow_$n.flw" --items="$n"; done

# ---- repeated runs ----
gbench=(--benchmark_repetitions=$reps --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true --benchmark_format=csv)
"$markup" "${gbench[@]}" >"$work/markup.csv" 2>/dev/null
"$flow" "${gbench[@]}" >"$work/flow.csv" 2>/dev/null

# The median real time (ms) of a benchmark ("BM_OursParse/3000000") from a CSV file; rep_cpu below
# gives its CPU time.
rep() { awk -F, -v n="\"$2_median\"" '$1 == n { print $3 }' "$1"; }
rep_faults() { awk -F, -v n="\"$2_median\"" '$1 == n { print $NF }' "$1"; }

# ---- one run per fresh process ----
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
# Runs the jobs given (program, job, input) once each per sample, turning the order round every
# sample, and keeps the RESULT lines.
once() {
  local out=$1; shift
  local -a jobs=("$@")
  : >"$out"
  for ((i = 0; i < samples; i++)); do
    local k n=${#jobs[@]}
    for ((k = 0; k < n; k++)); do
      local j=$(( (i % 2 == 0) ? k : n - 1 - k ))
      read -r program job input <<<"${jobs[$j]}"
      "$program" --once="$job" "$input" >>"$out"
    done
  done
}
once_median() { grep "^RESULT $2 " "$1" | field "$3" | median; }

for s in "${sizes[@]}"; do
  once "$work/parse_$s.txt" "$markup ours-parse --page=$work/page_$s.html" "$markup libxml2-parse --page=$work/page_$s.html"
  once "$work/open_$s.txt" "$markup ours-open --page=$work/page_$s.html" "$markup libxml2-open --page=$work/page_$s.html"
done
for n in "${items[@]}"; do
  once "$work/flow_$n.txt" "$flow flow-read --flow=$work/flow_$n.flw" "$flow plain-read --flow=$work/flow_$n.flw" \
    "$flow flow-write --flow=$work/flow_$n.flw" "$flow plain-write --flow=$work/flow_$n.flw"
done

# ---- report ----
missed=0
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
check() {  # value, goal, label
  if awk -v v="$1" -v g="$2" 'BEGIN { exit !(v <= g) }'; then echo "met"; else missed=1; echo "MISSED"; fi
}
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-44s %10s %10s %8s %6s %s\n' "markup, page of" "ours ms" "libxml2 ms" "ratio" "goal" ""
for s in "${sizes[@]}"; do
  o=$(rep "$work/markup.csv" "BM_OursParse/$s"); x=$(rep "$work/markup.csv" "BM_Libxml2Parse/$s"); r=$(ratio "$o" "$x")
  printf '%-44s %10.2f %10.2f %8s %6s %s\n' "$s bytes: parse, repeated" "$o" "$x" "$r" "0.2" "$(check "$r" 0.2)"
  o=$(once_median "$work/parse_$s.txt" ours-parse ms); x=$(once_median "$work/parse_$s.txt" libxml2-parse ms); r=$(ratio "$o" "$x")
  printf '%-44s %10.2f %10.2f %8s %6s %s\n' "$s bytes: parse, first in a fresh process" "$o" "$x" "$r" "0.1" "$(check "$r" 0.1)"
  o=$(rep "$work/markup.csv" "BM_OursParseWrite/$s"); x=$(rep "$work/markup.csv" "BM_Libxml2ParseWrite/$s"); r=$(ratio "$o" "$x")
  printf '%-44s %10.2f %10.2f %8s %6s %s\n' "$s bytes: parse and write, repeated" "$o" "$x" "$r" "0.3" "$(check "$r" 0.3)"
done
echo
printf '%-44s %10s %10s %8s\n' "page faults per run (medians)" "ours" "libxml2" ""
for s in "${sizes[@]}"; do
  printf '%-44s %10.0f %10.0f\n' "$s bytes: parse, repeated" "$(rep_faults "$work/markup.csv" "BM_OursParse/$s")" "$(rep_faults "$work/markup.csv" "BM_Libxml2Parse/$s")"
  printf '%-44s %10.0f %10.0f\n' "$s bytes: parse, first in a fresh process" "$(once_median "$work/parse_$s.txt" ours-parse faults)" "$(once_median "$work/parse_$s.txt" libxml2-parse faults)"
done
echo
printf '%-44s %10s %10s %8s %6s %s\n' "peak memory with the page open" "ours MB" "libxml2 MB" "x page" "goal" ""
for s in "${sizes[@]}"; do
  o=$(once_median "$work/open_$s.txt" ours-open rss_kb); x=$(once_median "$work/open_$s.txt" libxml2-open rss_kb)
  r=$(awk -v k="$o" -v b="$s" 'BEGIN { printf "%.2f", k * 1024 / b }')
  printf '%-44s %10.2f %10.2f %8s %6s %s\n' "$s bytes (peak resident size rise)" "$(awk -v k="$o" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$x" 'BEGIN { print k / 1024 }')" "$r" "3" "$(check "$r" 3)"
done
echo
printf '%-44s %8s %8s %8s %8s %8s %6s %s\n' "flow file" "read" "write" "plain r" "plain w" "ratio" "goal" ""
for n in "${items[@]}"; do
  bytes=$(stat -c %s "$work/flow_$n.flw")
  fr=$(rep "$work/flow.csv" "BM_FlowRead/$n"); fw=$(rep "$work/flow.csv" "BM_FlowWrite/$n")
  pr=$(rep "$work/flow.csv" "BM_PlainRead/$n"); pw=$(rep "$work/flow.csv" "BM_PlainWrite/$n")
  r=$(awk -v a="$fr" -v b="$fw" -v c="$pr" -v d="$pw" 'BEGIN { printf "%.2f", (a + b) / (c + d) }')
  printf '%-44s %8.2f %8.2f %8.3f %8.2f %8s %6s %s\n' "$n items, $bytes bytes: repeated (ms)" "$fr" "$fw" "$pr" "$pw" "$r" "5" "$(check "$r" 5)"
  fr=$(once_median "$work/flow_$n.txt" flow-read ms); fw=$(once_median "$work/flow_$n.txt" flow-write ms)
  pr=$(once_median "$work/flow_$n.txt" plain-read ms); pw=$(once_median "$work/flow_$n.txt" plain-write ms)
  r=$(awk -v a="$fr" -v b="$fw" -v c="$pr" -v d="$pw" 'BEGIN { printf "%.2f", (a + b) / (c + d) }')
  printf '%-44s %8.2f %8.2f %8.3f %8.2f %8s %6s %s\n' "$n items: first in a fresh process (ms)" "$fr" "$fw" "$pr" "$pw" "$r" "5" "$(check "$r" 5)"
done
echo
# Linear in the size: the time per byte at full size over that at 1/4 size (1.00: exactly linear).
printf '%-44s %8s\n' "full size per byte / 1/4 size per byte" "ratio"
per_byte() { awk -v a="$1" -v b="$2" -v sa="$3" -v sb="$4" 'BEGIN { printf "%.2f", (a / sa) / (b / sb) }'; }
for name in OursParse OursParseWrite; do
  printf '%-44s %8s\n' "markup $name, repeated" "$(per_byte "$(rep "$work/markup.csv" "BM_$name/3000000")" "$(rep "$work/markup.csv" "BM_$name/750000")" 3000000 750000)"
done
printf '%-44s %8s\n' "markup ours-parse, first in a fresh process" \
  "$(per_byte "$(once_median "$work/parse_3000000.txt" ours-parse ms)" "$(once_median "$work/parse_750000.txt" ours-parse ms)" 3000000 750000)"
b_full=$(stat -c %s "$work/flow_5000.flw"); b_quarter=$(stat -c %s "$work/flow_1250.flw")
printf '%-44s %8s\n' "flow FlowRead, repeated" \
  "$(per_byte "$(rep "$work/flow.csv" "BM_FlowRead/5000")" "$(rep "$work/flow.csv" "BM_FlowRead/1250")" "$b_full" "$b_quarter")"
# A write waits for the disk's sync, which varies from run to run more than the work: its CPU
# time tells the work.
rep_cpu() { awk -F, -v n="\"$2_median\"" '$1 == n { print $4 }' "$1"; }
printf '%-44s %8s\n' "flow FlowWrite (CPU time), repeated" \
  "$(per_byte "$(rep_cpu "$work/flow.csv" "BM_FlowWrite/5000")" "$(rep_cpu "$work/flow.csv" "BM_FlowWrite/1250")" "$b_full" "$b_quarter")"
echo
# The goals of the places a teacher waits, each taken in turns with its anchor in one process: a
# page of one 100 MB text run parsed and written (at most 0.3x libxml2, which reads the whole text
# only with XML_PARSE_HUGE, as bench_markup calls it), and a 2,000-item flow file
# read (at most 5x a plain read of it, in CPU time).
"$markup" --text-run-goal=104857600 --turns="$samples" || missed=1
echo
"$flow" --read-goal=2000 --turns="$samples" || missed=1
exit $missed
