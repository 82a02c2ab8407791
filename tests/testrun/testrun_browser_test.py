#!/usr/bin/python3
"""Plays the program's own test run of the player's fixture course in a headless Chromium.

For every case of the table below the fixture program builds the course, and the test-run tool
opens it through the course commands (which start the page server), opens its main screen group
and runs the test as the flowchart's command does: from a box chosen in the flowchart, from a
screen named as the course tree names it, or from the beginning, with the case's options. The tool
prints the address it hands over, and the program's own opener shows it: it writes a page that
leads the browser on and hands the desktop's opener (here a stand-in "xdg-open" that notes its
arguments) that page's path. The test requires the opener to have been given only the path of a
page readable by this user alone, and no part of the address's token; a fresh browser opens the
page, which must lead it to the address. The test compares the
player applet's PARAM elements and the first screen the player shows with the case, and requires
a browser log without errors. Then the tool closes the course: afterwards the address answers no
more and the test-run pages, and the page that led the browser on, are gone.
Every wait is bounded (10 s), so a hang fails instead of stalling.

Needs Debian's python3-selenium, chromium and chromium-driver (scripts/install-deps.sh); without
them the test fails, it is never skipped.
"""

import argparse
import os
import select
import shutil
import stat
import subprocess
import sys
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_cases import (WAIT_SECONDS, TimeoutException, WebDriverWait,  # noqa: E402
                           new_browser, report, run_cases)

PAGES = ["debug.html", "begin.html", "dyelvo.html", "sst.html", "sst1.html", "sst2.html", "sst3.html",
         "sst4.html", "sst30.html", "sst40.html", "sst31.html", "sst41.html"]
PLAYER_EXTENSIONS = (".html", ".js", ".gif", ".png", ".jar")


class Case:
    def __init__(self, name, options, params, first):
        self.name = name
        self.options = options  # options of the test-run tool
        self.params = params    # the PARAM elements of the player applet, in order
        self.first = first      # the first screen the player shows


def start_params(value):
    return [["Start frame", value], ["course", "start"]]


CASES = [
    Case("from a box in the middle", ["--box", "d0000002", "--no-title"],
         start_params("f0000001 3") + [["Title presentation", "false"]], "d0000002"),
    Case("from a screen after a decision in the course tree", ["--tree", "d0000004", "--restart"],
         start_params("f0000001 3 1") + [["End Restart", "true"], ["Title presentation", "false"]], "d0000004"),
    Case("from a branch arm in the course tree", ["--tree", "d0000003"],
         start_params("f0000001 2 2") + [["Title presentation", "false"]], "d0000003"),
    Case("from the beginning without time control", ["--none", "--no-timer"],
         start_params("f0000001") + [["Time control", "false"]], "t0000001"),
]




def applet_params(driver):
    return driver.execute_script(
        "const applet = document.querySelector('applet[tolvexcai=\"S\"]');"
        "return applet ? Array.from(applet.querySelectorAll('param'))"
        ".map(p => [p.getAttribute('name'), p.getAttribute('value')]) : null;")


def first_screen(driver):
    def shown(d):
        r = report(d)
        if r and (r["visited"] or r["finished"] or r["stopped"]):
            return r
        return False
    return WebDriverWait(driver, WAIT_SECONDS, poll_frequency=0.1).until(shown)


def answers(address):
    try:
        with urllib.request.urlopen(address, timeout=WAIT_SECONDS):
            return True
    except urllib.error.HTTPError:
        return True
    except (urllib.error.URLError, ConnectionError, OSError):
        return False


def opened_page(log, address, runtime, problems):
    """The page the desktop's opener was handed, after checking what it was handed; "" when none."""
    deadline = time.monotonic() + WAIT_SECONDS
    while not os.path.exists(log) and time.monotonic() < deadline:
        time.sleep(0.05)
    arguments = open(log).read().splitlines() if os.path.exists(log) else []
    token = address.split("/")[3] if address.count("/") > 3 else address
    if len(arguments) != 1:
        problems.append(f"the opener was handed {arguments!r}, not one page")
        return ""
    page = arguments[0]
    if token in page or "127.0.0.1" in page:
        problems.append(f"the opener was handed the address: {page!r}")
    if os.path.dirname(page) != runtime or not os.path.isfile(page):
        problems.append(f"the opener was handed {page!r}, not a page in the runtime folder")
        return ""
    mode = stat.S_IMODE(os.lstat(page).st_mode)
    if mode != 0o600:
        problems.append(f"the page has mode {mode:o}, not 600")
    if address not in open(page).read():
        problems.append("the page does not lead to the address")
    return page


def run_case(case, args, work):
    course = os.path.join(work, "c0000001")
    built = subprocess.run([args.make_course, course, args.program_folder], capture_output=True, text=True,
                           timeout=120)
    if built.returncode != 0:
        return [f"the fixture program failed: {built.stderr.strip()}"]
    # The pages the fixture wrote are the fixture's; the run must write its own.
    for page in PAGES:
        path = os.path.join(course, page)
        if os.path.exists(path):
            os.remove(path)
    # The player's pages reach the tool through the program overlay.
    overlay = os.path.join(work, "config", "yelvo", "bin")
    os.makedirs(overlay)
    for name in os.listdir(args.program_folder):
        if name.endswith(PLAYER_EXTENSIONS):
            shutil.copy(os.path.join(args.program_folder, name), overlay)
    settings = os.path.join(work, "settings")
    os.makedirs(settings)
    # The desktop's opener stands in as a script that notes its arguments, one a line.
    opener_bin = os.path.join(work, "bin")
    os.makedirs(opener_bin)
    opener_log = os.path.join(work, "opener.log")
    with open(os.path.join(opener_bin, "xdg-open"), "w") as script:
        script.write('#!/bin/sh\nfor a in "$@"; do printf \'%s\\n\' "$a"; done >> "$VT_OPENER_LOG"\n')
    os.chmod(os.path.join(opener_bin, "xdg-open"), 0o755)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work, XDG_RUNTIME_DIR=runtime,
               VT_OPENER_LOG=opener_log, PATH=opener_bin + os.pathsep + os.environ.get("PATH", ""))
    tool = subprocess.Popen([args.run, course, settings] + case.options, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    problems = []
    driver = None
    address = ""
    try:
        ready, _, _ = select.select([tool.stdout], [], [], 60)
        address = tool.stdout.readline().decode().strip() if ready else ""
        if not address.startswith("http://127.0.0.1:") or not address.endswith("/c0000001/debug.html"):
            return [f"the run handed over {address!r}, not the course's debug.html on 127.0.0.1"]
        for page in PAGES:
            if not os.path.exists(os.path.join(course, page)):
                problems.append(f"the run wrote no {page}")
        page = opened_page(opener_log, address, runtime, problems)
        driver = new_browser(os.path.join(work, "profile"))
        driver.get("file://" + page if page else address)
        if page:
            try:
                WebDriverWait(driver, WAIT_SECONDS, poll_frequency=0.1).until(lambda d: d.current_url == address)
            except TimeoutException:
                problems.append(f"the page handed to the opener led to {driver.current_url!r}, not the address")
                driver.get(address)
        try:
            r = first_screen(driver)
        except TimeoutException:
            r = report(driver)
            problems.append(f"no screen came within {WAIT_SECONDS} s")
        params = applet_params(driver)
        if params != case.params:
            problems.append(f"PARAM elements {params}, expected {case.params}")
        if r is None:
            problems.append("no player object in debug.html")
        elif not r["visited"] or r["visited"][0] != case.first:
            problems.append(f"screens {r['visited']}, expected {case.first} first (notices {r['notices']})")
        log = driver.get_log("browser")
        errors = [entry for entry in log if entry.get("level") == "SEVERE"]
        if errors:
            problems.append(f"browser log errors {errors}")
    finally:
        if driver is not None:
            driver.quit()
        tool.stdin.close()
        try:
            tool.wait(timeout=60)
        except subprocess.TimeoutExpired:
            tool.kill()
            tool.wait()
            problems.append("the test-run tool did not close the course")
        messages = tool.stderr.read().decode(errors="replace").strip()
        if tool.returncode != 0:
            problems.append(f"the test-run tool ended with {tool.returncode}: {messages}")
    if os.path.isdir(runtime) and os.listdir(runtime):
        problems.append(f"the runtime folder still holds {os.listdir(runtime)} after the course closed")
    if address and answers(address):
        problems.append("the address still answers after the course closed")
    for page in PAGES:
        if os.path.exists(os.path.join(course, page)):
            problems.append(f"{page} is still in the course folder after it closed")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-course", required=True)
    parser.add_argument("--run", required=True)
    parser.add_argument("--program-folder", required=True)
    parser.add_argument("--case", help="run only the case of this name")
    args = parser.parse_args()
    return run_cases("test-run browser test", CASES, args.case, lambda case, work: run_case(case, args, work),
                     "vttestrun-")


if __name__ == "__main__":
    sys.exit(main())
