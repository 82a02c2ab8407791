"""What the browser tests share: a headless Chromium of Debian's packages, the player's own report
of what it did, and the loop that runs a script's table of cases, each in a fresh folder.

Needs Debian's python3-selenium, chromium and chromium-driver (scripts/install-deps.sh); without
them a test fails, it is never skipped.
"""

import os
import shutil
import sys
import tempfile
import time

# Every wait of a browser test is bounded by this, so a hang fails instead of stalling.
WAIT_SECONDS = 10

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException  # noqa: F401 (the scripts take it from here)
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By  # noqa: F401
    from selenium.webdriver.support.ui import WebDriverWait  # noqa: F401
except ImportError as error:
    print(f"browser test: python3-selenium is missing ({error}); scripts/install-deps.sh installs it")
    sys.exit(1)


def new_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--disable-extensions", f"--user-data-dir={profile}"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # Commands do not wait for pages to load; the tests wait for the player instead, with a bound.
    options.page_load_strategy = "none"
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(WAIT_SECONDS)
    driver.set_script_timeout(WAIT_SECONDS)
    return driver


def report(driver):
    """The player's report of the screens it showed and what they did, or None before it runs."""
    return driver.execute_script(
        "return document.TolvexCAI && document.TolvexCAI.report ? document.TolvexCAI.report() : null;")


def run_cases(label, cases, wanted, run_case, prefix):
    """Runs the cases (only the one named `wanted` when given), each in a fresh temporary folder,
    and prints a line per case with its problems; returns the process's exit status."""
    selected = [case for case in cases if wanted is None or case.name == wanted]
    if not selected:
        print(f"{label}: no case named {wanted!r}")
        return 1
    for program in ("/usr/bin/chromium", "/usr/bin/chromedriver"):
        if not os.access(program, os.X_OK):
            print(f"{label}: {program} is missing; scripts/install-deps.sh installs it")
            return 1
    failed = 0
    for case in selected:
        work = tempfile.mkdtemp(prefix=prefix)
        started = time.monotonic()
        try:
            problems = run_case(case, work)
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
    print(f"{len(selected) - failed} of {len(selected)} cases passed")
    return 1 if failed else 0
