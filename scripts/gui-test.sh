#!/usr/bin/env bash
# Runs a GUI test program on an X display of its own (own-display.sh), one display for each run:
#
#   scripts/gui-test.sh <test program> [argument...]
#
# CTest starts each test case as a run of its own, so no two cases share a display. Cases running
# side by side on one display shared its selections: a text box of one case that lost the
# display's primary selection to a selection made by another case dropped its own selection
# (GTK does so), and a cut, copy or delete that followed found nothing selected. The clipboard,
# the pointer and the windows on the screen were shared too.
#
# Listing the program's tests (--gtest_list_tests, as test discovery does) runs no test and opens
# no display: it runs as it is, without a display of its own.
set -uo pipefail

if (($# == 0)); then
  echo "usage: gui-test.sh <test program> [argument...]" >&2
  exit 125
fi
for argument in "$@"; do
  [[ $argument == --gtest_list_tests ]] && exec "$@"
done
exec "$(dirname "${BASH_SOURCE[0]}")/own-display.sh" "$@"
