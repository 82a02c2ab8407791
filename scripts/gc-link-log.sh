#!/usr/bin/env bash
# gc-link-log.sh <link command...>
#
# A link launcher (CMAKE_CXX_LINKER_LAUNCHER) for scripts/dead-functions.py: runs the link and keeps
# the linker's --print-gc-sections lines of it in $VT_GC_LOGS/<output>.gc, and the linked file's
# path in <output>.target. Other messages of the link pass through to stderr.
set -uo pipefail

logs=${VT_GC_LOGS:?VT_GC_LOGS names the folder for the logs}
out=""
prev=""
for arg in "$@"; do
  [[ "$prev" == "-o" ]] && out=$arg
  prev=$arg
done
mkdir -p "$logs"
log=$logs/$(printf '%s' "$PWD/$out" | tr '/' '_')
"$@" 2>"$log.err"
rc=$?
grep -v 'removing unused section' "$log.err" >&2
grep 'removing unused section' "$log.err" >"$log.gc"
printf '%s\n' "$PWD/$out" >"$log.target"
rm -f "$log.err"
exit $rc
