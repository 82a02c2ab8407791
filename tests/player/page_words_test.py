#!/usr/bin/python3
"""Pages written by hand show the same words in Chromium after the program opened and saved them.

For every case of the table below a fresh headless Chromium opens the hand-written page fixture
and takes the text its body shows (document.body.innerText); the resaving tool then opens the
page as the case says (the page object loads and saves it, or the editor opens it as a screen and
the screen's frames write it back) and the browser takes the text of the saved page. Both must
show the same lines, each with the same words: runs of blanks and no-break spaces count as one
blank, and empty lines are not counted (the frames of a screen write their own layout).
Every wait is bounded (10 s), so a hang fails instead of stalling.

Needs Debian's python3-selenium, chromium and chromium-driver (scripts/install-deps.sh); without
them the test fails, it is never skipped.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_cases import WAIT_SECONDS, new_browser, run_cases  # noqa: E402


class Case:
    def __init__(self, name, fixture, how):
        self.name, self.fixture, self.how = name, fixture, how


CASES = [
    Case("inline tags through the page object", "inline_tags.html", "page"),
    Case("inline tags through the screen", "inline_tags.html", "screen"),
    Case("entity blanks through the page object", "entity_blanks.html", "page"),
    Case("entity blanks through the screen", "entity_blanks.html", "screen"),
    Case("pre through the page object", "pre_block.html", "page"),
    Case("pre through the screen", "pre_block.html", "screen"),
    Case("Japanese words through the page object", "cp932_words.html", "page"),
    Case("Japanese words through the screen", "cp932_words.html", "screen"),
    Case("choice labels through the page object", "choice_labels.html", "page"),
    Case("choice labels through the screen", "choice_labels.html", "screen"),
]


def shown_lines(driver, path):
    """The lines of words the page's body shows, each with its white space runs as one blank."""
    driver.get("file://" + path)
    deadline = time.monotonic() + WAIT_SECONDS
    while driver.execute_script("return document.readyState") != "complete":
        if time.monotonic() > deadline:
            raise TimeoutError(f"{path} did not load")
        time.sleep(0.05)
    text = driver.execute_script("return document.body ? document.body.innerText : '';")
    lines = [re.sub(r"[ \t\u00a0]+", " ", line).strip() for line in text.split("\n")]
    return [line for line in lines if line]


def run_case(case, work, args):
    source = os.path.join(args.fixtures, case.fixture)
    saved = os.path.join(work, "saved.html")
    original = os.path.join(work, case.fixture)
    shutil.copyfile(source, original)
    result = subprocess.run([args.resave, case.how, original, saved], capture_output=True, text=True,
                            timeout=120, check=False)
    if result.returncode != 0:
        return [f"resave_page {case.how} failed ({result.returncode}): {result.stderr.strip()}"]
    driver = new_browser(os.path.join(work, "profile"))
    try:
        before = shown_lines(driver, original)
        after = shown_lines(driver, saved)
    finally:
        driver.quit()
    if not before:
        return [f"{case.fixture} shows no words"]
    if before != after:
        return [f"shown before: {before}", f"shown after:  {after}"]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--resave", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--case")
    args = parser.parse_args()
    return run_cases("page words", CASES, args.case, lambda case, work: run_case(case, work, args), "vt-words-")


if __name__ == "__main__":
    sys.exit(main())
