#!/usr/bin/env bash
# Runs a command on an X display of its own and ends the display after it:
#
#   scripts/own-display.sh <command> [argument...]
#
# Xvfb chooses a free display number itself and holds it from the moment it names it (-displayfd),
# so no other X server started on the machine meanwhile can take it. `xvfb-run -a` chooses a number
# it does not hold and starts its server on it afterwards: another server can take the number in
# between, and the command then talks to that server, or to none. The display has a cookie of its
# own (XAUTHORITY), as under xvfb-run, so that nothing else on the machine draws on it or reads it.
#
# The exit status is the command's; 125 when no display could be had (the log of Xvfb is shown).
set -uo pipefail

if (($# == 0)); then
  echo "usage: own-display.sh <command> [argument...]" >&2
  exit 125
fi
for tool in Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "own-display: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 125; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 125
server=
lock=
stop_server() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  [[ -n $lock ]] && rm -f "$lock"
  server=
  lock=
}
trap 'stop_server; rm -rf "$work"' EXIT
# An interrupt or a kill ends the script through its exit trap, which stops the server.
trap 'exit 130' INT
trap 'exit 143' TERM

# The server accepts every cookie its file lists, whatever display an entry names; the clients look
# the cookie up under the display's number, which is added once the server has told it.
auth=$work/Xauthority
cookie=$(mcookie)
touch "$auth"
xauth -q -f "$auth" add :0 . "$cookie" || exit 125

# Starts Xvfb and sets `number` once it accepts connections ("" when it did not start). A busy
# machine may take a while.
start_server() {
  : >"$work/display"
  # The same screen as xvfb-run's. No reset when the last client leaves: a server resetting turns
  # away a client that connects meanwhile (a window manager started right after the test's own
  # connection closed failed to open the display).
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$auth" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  server=$!
  number=
  for ((turn = 0; turn < 600; ++turn)); do
    if read -r number <"$work/display" && [[ $number =~ ^[0-9]+$ ]]; then
      return
    fi
    number=
    kill -0 "$server" 2>/dev/null || return
    sleep 0.05
  done
}

# A server that chose its number takes no lock file (/tmp/.X<n>-lock), which is what a server
# started on a given number, and xvfb-run -a, look at: one of them would take the number too, and
# its sockets or its end could take the display from under the command. The script takes the lock
# in the server's name; when a server started on that number holds it already, it starts anew.
number=
for ((attempt = 0; attempt < 10; ++attempt)); do
  start_server
  [[ -n $number ]] || break
  # A lock left by a server that has ended is stale, as the X server judges it too.
  holder=$(tr -d ' ' 2>/dev/null <"/tmp/.X$number-lock") || holder=
  if [[ $holder =~ ^[0-9]+$ ]] && ! kill -0 "$holder" 2>/dev/null; then
    rm -f "/tmp/.X$number-lock"
  fi
  if (set -o noclobber; printf '%10d\n' "$server" >"/tmp/.X$number-lock") 2>/dev/null; then
    lock=/tmp/.X$number-lock
    break
  fi
  stop_server
  number=
done
if [[ -z $number ]]; then
  echo "own-display: Xvfb did not start a display of its own; it said:" >&2
  cat "$work/xvfb.log" >&2
  exit 125
fi
xauth -q -f "$auth" add ":$number" . "$cookie" || exit 125

DISPLAY=":$number" XAUTHORITY="$auth" "$@"
status=$?
exit "$status"
