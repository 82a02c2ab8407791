#!/usr/bin/python3
"""Plays the fixture course in a headless Chromium through the page server.

For every case of the table below the fixture program builds the course with the case's test-run
options, the serving tool serves it on 127.0.0.1, and a fresh browser opens "debug.html". The test
answers each screen that asks (the one-line answer "m_5_1") and presses the screen's answer button,
until the player reports the end of the course or the case has seen enough screens. Then it
compares the screens shown, the score SCR, the score the last screen displayed, the variable I01,
the calls the links of a screen made and the messages and warnings of the player with the case,
and requires a browser log without errors.
Every wait is bounded (10 s), so a hang fails instead of stalling.

Needs Debian's python3-selenium, chromium and chromium-driver (scripts/install-deps.sh); without
them the test fails, it is never skipped.
"""

import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

WAIT_SECONDS = 10

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError as error:
    print(f"player browser test: python3-selenium is missing ({error}); scripts/install-deps.sh installs it")
    sys.exit(1)

START = ["t0000001"]
END = ["d0000005", "e0000001"]
RIGHT = "正解です。"
EMPTY = "答えを入れてください。"
BOTH = "２問とも正解です。"
ONE = "１問正解です。"
# The calls the links of d0000004 make; the test clicks both each time the screen is shown.
MEDIA_CALLS = [{"name": "execWinObject", "args": ["picture", "a.png"]}, {"name": "audioPlay", "args": ["s.wav"]}]


class Case:
    def __init__(self, name, options, answer, visited, score, messages, shown_score=None, i01=0,
                 warnings=(), stop_after=None):
        self.name = name
        self.options = options          # options of the fixture program
        self.answer = answer            # typed into every one-line answer ("" types nothing)
        self.visited = visited          # the screens shown, in order
        self.score = score              # SCR when the case ends
        self.messages = messages        # the decision messages shown, in order
        self.shown_score = shown_score  # what d0000005 displays for SCR (None: not shown)
        self.i01 = i01                  # I01, which the branch's "Other" arm sets
        self.warnings = list(warnings)  # a text in each of the player's warnings, in order
        self.stop_after = stop_after    # end the case after this many screens (the run goes on)


CASES = [
    Case("from the beginning, right answers", [], "4",
         START + ["d0000001", "d0000002", "d0000004"] + END, 20, [RIGHT, BOTH], "20"),
    Case("from the beginning, wrong answers", [], "5",
         START + ["d0000001", "d0000003", "d0000002", "d0000006"] + END, 0, [], "0", i01=6),
    Case("from the beginning, no answers", [], "",
         START + ["d0000001", "d0000003", "d0000002", "d0000006"] + END, 0, [EMPTY], "0", i01=6),
    Case("title presentation off", ["--no-title"], "4",
         ["d0000001", "d0000002", "d0000004"] + END, 20, [RIGHT, BOTH], "20"),
    Case("start at row 3", ["--start", "3"], "4",
         START + ["d0000002", "d0000004"] + END, 10, [ONE], "10"),
    Case("start through condition 1 of row 3", ["--start", "3 1"], "4",
         ["d0000004"] + END, 0, [], "0"),
    Case("start through condition 2 of row 3", ["--start", "3 2"], "4",
         ["d0000006"] + END, 0, [], "0"),
    Case("start through condition 2 of row 2", ["--start", "2 2"], "5",
         ["d0000003", "d0000002", "d0000006"] + END, 0, [], "0"),
    Case("end restart", ["--restart"], "4",
         START + ["d0000001", "d0000002", "d0000004"] + END + START + ["d0000001"], 0, [RIGHT, BOTH], "20",
         stop_after=8),
    Case("damaged learning-control file", ["--damaged-control"], "4",
         START + ["d0000001", "d0000003", "d0000002", "d0000004"] + END, 10, [ONE], "10", i01=6,
         warnings=["d0000001/frame.scn is damaged"]),
]


def start_server(serve, folder):
    """Starts the serving tool; returns the process and the folder's address."""
    process = subprocess.Popen([serve, folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    ready, _, _ = select.select([process.stdout], [], [], WAIT_SECONDS)
    line = process.stdout.readline().decode().strip() if ready else ""
    if not line.startswith("http://127.0.0.1:"):
        stop_server(process)
        raise RuntimeError(f"the serving tool gave no address (got {line!r})")
    return process, line


def stop_server(process):
    process.stdin.close()
    try:
        process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise RuntimeError("the serving tool did not stop at the end of its input")
    if process.returncode != 0:
        raise RuntimeError(f"the serving tool ended with {process.returncode}")


def new_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--disable-extensions", f"--user-data-dir={profile}"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # Commands do not wait for pages to load; the test waits for the player instead, with a bound.
    options.page_load_strategy = "none"
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(WAIT_SECONDS)
    driver.set_script_timeout(WAIT_SECONDS)
    return driver


def report(driver):
    return driver.execute_script(
        "return document.TolvexCAI && document.TolvexCAI.report ? document.TolvexCAI.report() : null;")


def wait_for_screen(driver, serial):
    """Waits until a new screen waits for its answer, or the run has ended; returns the report."""
    def changed(d):
        r = report(d)
        if r and (r["finished"] or r["stopped"] or (r["waiting"] and r["serial"] > serial)):
            return r
        return False
    return WebDriverWait(driver, WAIT_SECONDS, poll_frequency=0.1).until(changed)


def play(driver, case):
    """Answers and moves on screen by screen; returns the last report and the score d0000005 showed."""
    shown_score = None
    serial = 0
    for _ in range(len(case.visited) + 5):
        r = wait_for_screen(driver, serial)
        if r["finished"] or r["stopped"]:
            return r, shown_score
        if case.stop_after is not None and len(r["visited"]) >= case.stop_after:
            return r, shown_score
        serial = r["serial"]
        driver.switch_to.frame("yelvo")
        driver.switch_to.frame("course")
        if r["current"] == "d0000005" and shown_score is None:
            shown_score = driver.find_element(By.ID, "SstSCR").text
        if r["current"] == "d0000004":
            for link in driver.find_elements(By.CSS_SELECTOR, "#text1 a"):
                link.click()
        inputs = driver.find_elements(By.NAME, "m_5_1")
        if inputs and case.answer:
            inputs[0].send_keys(case.answer)
        driver.find_element(By.CSS_SELECTOR, "div[tolvexcai='B'] input").click()
        driver.switch_to.default_content()
    return report(driver), shown_score


def run_case(case, args, work):
    course = os.path.join(work, "c0000001")
    built = subprocess.run([args.make_course, course, args.program_folder] + case.options,
                           capture_output=True, text=True, timeout=120)
    if built.returncode != 0:
        return [f"the fixture program failed: {built.stderr.strip()}"]
    server, address = start_server(args.serve, course)
    problems = []
    driver = None
    try:
        driver = new_browser(os.path.join(work, "profile"))
        driver.get(address + "debug.html")
        try:
            r, shown = play(driver, case)
        except TimeoutException:
            r, shown = report(driver), None
            problems.append(f"no screen came within {WAIT_SECONDS} s")
        log = driver.get_log("browser")
        if r is None:
            problems.append("no player object in debug.html")
        else:
            if r["visited"] != case.visited:
                problems.append(f"screens {r['visited']}, expected {case.visited}")
            if r["variables"]["SCR"] != case.score:
                problems.append(f"SCR {r['variables']['SCR']}, expected {case.score}")
            calls = MEDIA_CALLS * case.visited.count("d0000004")
            if r["calls"] != calls:
                problems.append(f"calls {r['calls']}, expected {calls}")
            messages = [m["text"] for m in r["messages"]]
            if messages != case.messages:
                problems.append(f"messages {messages}, expected {case.messages}")
            if shown != case.shown_score:
                problems.append(f"d0000005 showed SCR as {shown!r}, expected {case.shown_score!r}")
            if case.stop_after is None and not r["finished"]:
                problems.append(f"the run did not finish (notices {r['notices']})")
            if r["variables"]["I01"] != case.i01:
                problems.append(f"I01 {r['variables']['I01']}, expected {case.i01}")
            if len(r["warnings"]) != len(case.warnings) or any(
                    text not in warning for text, warning in zip(case.warnings, r["warnings"])):
                problems.append(f"player warnings {r['warnings']}, expected {case.warnings}")
        errors = [entry for entry in log if entry.get("level") == "SEVERE"]
        if errors:
            problems.append(f"browser log errors {errors}")
        if problems:
            problems.append("browser log: " + " | ".join(entry.get("message", "") for entry in log))
    finally:
        if driver is not None:
            driver.quit()
        stop_server(server)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-course", required=True)
    parser.add_argument("--serve", required=True)
    parser.add_argument("--program-folder", required=True)
    parser.add_argument("--case", help="run only the case of this name")
    args = parser.parse_args()
    cases = [case for case in CASES if args.case is None or case.name == args.case]
    if not cases:
        print(f"player browser test: no case named {args.case!r}")
        return 1
    for program in ("/usr/bin/chromium", "/usr/bin/chromedriver"):
        if not os.access(program, os.X_OK):
            print(f"player browser test: {program} is missing; scripts/install-deps.sh installs it")
            return 1
    failed = 0
    for case in cases:
        work = tempfile.mkdtemp(prefix="vtplayer-")
        started = time.monotonic()
        try:
            problems = run_case(case, args, work)
        except Exception as error:  # a case that breaks is a failed case; the others still run
            problems = [f"{type(error).__name__}: {error}"]
        finally:
            shutil.rmtree(work, ignore_errors=True)
        seconds = time.monotonic() - started
        if problems:
            failed += 1
            print(f"FAIL {case.name} ({seconds:.1f} s)")
            for problem in problems:
                print(f"    {problem}")
        else:
            print(f"ok   {case.name} ({seconds:.1f} s)")
    print(f"{len(cases) - failed} of {len(cases)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
