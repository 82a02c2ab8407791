#!/usr/bin/env bash
# Runs a command on a display of its own while another client on that display takes the display's
# primary selection every few milliseconds, as a GUI test selecting text beside it does:
#
#   scripts/selection-stress.sh [-i milliseconds] <command> [argument...]
#
# For example, from a build folder, the GUI tests that select text and then act on the selection,
# each 20 times:
#
#   ../scripts/selection-stress.sh ctest -R 'Clipboard|Selection' --repeat until-fail:20
#
# A GTK text box whose text is selected drops that selection when another client takes the primary
# selection, so a test that selects text and then cuts, copies, deletes or types over it fails here
# unless it runs on a display of its own. The taker is built from the source below (it needs a C++
# compiler and Xlib's headers, which scripts/install-deps.sh installs with GTK's).
set -uo pipefail

interval=2
if [[ ${1:-} == -i ]]; then
  interval=$2
  shift 2
fi
if (($# == 0)); then
  echo "usage: selection-stress.sh [-i milliseconds] <command> [argument...]" >&2
  exit 125
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/selection-stress.XXXXXX") || exit 125
trap 'rm -rf "$work"' EXIT

cat >"$work/taker.cpp" <<'SOURCE'
/* Takes the primary selection of $DISPLAY every `interval` milliseconds until killed, and counts
   how often another client had taken it meanwhile (printed on SIGTERM). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static volatile sig_atomic_t stop = 0;
static void on_term(int sig) { (void)sig; stop = 1; }

int main(int argc, char** argv) {
  int interval = argc > 1 ? atoi(argv[1]) : 2;
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "taker: no display\n");
    return 1;
  }
  signal(SIGTERM, on_term);
  Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  long takes = 0, taken_back = 0;
  while (!stop) {
    if (XGetSelectionOwner(display, XA_PRIMARY) != own) {
      if (takes > 0) ++taken_back;
      XSetSelectionOwner(display, XA_PRIMARY, own, CurrentTime);
      XFlush(display);
      ++takes;
    }
    /* The taker holds nothing: a request for the selection's content is refused at once. */
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == SelectionRequest) {
        XEvent reply = {0};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = event.xselectionrequest.requestor;
        reply.xselection.selection = event.xselectionrequest.selection;
        reply.xselection.target = event.xselectionrequest.target;
        reply.xselection.property = None;
        reply.xselection.time = event.xselectionrequest.time;
        XSendEvent(display, event.xselectionrequest.requestor, False, 0, &reply);
        XFlush(display);
      }
    }
    usleep((useconds_t)interval * 1000);
  }
  printf("selection-stress: took the primary selection back %ld times\n", taken_back);
  XCloseDisplay(display);
  return 0;
}
SOURCE
c++ -O1 -o "$work/taker" "$work/taker.cpp" -lX11 || { echo "selection-stress: the taker did not build" >&2; exit 125; }

# The command and the taker share one display of their own.
cat >"$work/run.sh" <<'RUN'
#!/usr/bin/env bash
taker=$1 interval=$2
shift 2
"$taker" "$interval" &
pid=$!
"$@"
status=$?
kill -TERM "$pid"
wait "$pid"
exit "$status"
RUN
chmod +x "$work/run.sh"
"$here/own-display.sh" "$work/run.sh" "$work/taker" "$interval" "$@"
