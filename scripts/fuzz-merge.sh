#!/usr/bin/env bash
# fuzz-merge.sh <build-folder> <target> [input-folder...]
#
# Merges the corpus fuzz/corpus/<target>/ and any further input folders (a campaign's work copy)
# into a fresh folder with libFuzzer's -merge=1, which keeps only inputs that add coverage, and puts
# the result in place of the corpus. The named inputs of fuzz/regressions/<target>/ count as known
# coverage and are never copied into the corpus: they are replayed on their own. The corpus is left
# as it was when the merge fails. Prints the corpus files before and after.
set -euo pipefail

build=${1:?build folder}
name=${2:?target}
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

bin=$build/fuzz/fuzz_$name
corpus=$root/fuzz/corpus/$name
named=$root/fuzz/regressions/$name
fresh=$build/fuzz-merge/$name
log=$build/fuzz-merge/$name.log
tmp=$build/fuzz-merge/$name.tmp
[[ -x "$bin" ]] || { echo "$name: no binary $bin" >&2; exit 1; }
mkdir -p "$corpus"
rm -rf "$fresh" "$tmp"
mkdir -p "$fresh" "$tmp"
# The first folder of a merge is what is already kept: the named inputs go there, in a folder of
# their own (libFuzzer reads it recursively and writes new inputs beside it), and leave afterwards.
if [[ -d "$named" ]]; then
  mkdir -p "$fresh/.named"
  cp -r "$named"/. "$fresh/.named"/
fi
before=$(find "$corpus" -type f | wc -l)
# Harnesses that need a private folder make it below TMPDIR; keep those inside the build.
if ! (cd "$build/fuzz-merge" && TMPDIR=$tmp "$bin" -merge=1 -timeout=20 -rss_limit_mb=3072 "$fresh" "$corpus" "$@" \
        >"$log" 2>&1); then
  rm -rf "$tmp"
  echo "$name: merge failed, corpus left as it was; see $log" >&2
  exit 1
fi
rm -rf "$tmp" "$fresh/.named"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$fresh"/* "$corpus"/ 2>/dev/null || true
after=$(find "$corpus" -type f | wc -l)
printf '%-24s corpus %5s -> %5s\n' "$name" "$before" "$after"
