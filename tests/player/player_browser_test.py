#!/usr/bin/python3
"""Plays the fixture courses in a headless Chromium through the page server.

For every case of the table below the fixture program builds the course with the case's options
(the course of its own writers, a question set of the question-set generator from the fixture's
templates or from one of the template sets the installation ships, or old material converted by
the converter), the serving tool serves the course and the courses its jumps reach on 127.0.0.1,
and a fresh browser opens the course's "debug.html". Each time a screen waits for its answer the
test takes the case's next step: it types the step's text into the one-line answer "m_5_1" (when
the screen has one) and presses the screen's answer button, it clicks a choice and presses the
answer button, or it clicks the element the step names. It goes on until the player reports the
end of the course or the case has seen enough screens. Then it compares the screens shown,
variables, what screens displayed, the calls the links of a screen made and the messages and
warnings of the player with the case, and requires a browser log without errors.
Every wait is bounded (10 s), so a hang fails instead of stalling.

Needs Debian's python3-selenium, chromium and chromium-driver (scripts/install-deps.sh); without
them the test fails, it is never skipped.
"""

import argparse
import os
import select
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from browser_cases import (WAIT_SECONDS, By, TimeoutException, WebDriverWait,  # noqa: E402
                           new_browser, report, run_cases)

class Click:
    """A step that clicks the element an XPath names in the screen's page; `scripted` clicks it
    through the page's script, for old pages whose elements overlap."""
    def __init__(self, xpath, scripted=False):
        self.xpath = xpath
        self.scripted = scripted


class Choice:
    """A step that chooses the radio button or check box of the screen's answer frame whose value is
    `value` with a click, then presses the screen's answer button."""
    def __init__(self, value):
        self.value = value


START = ["t0000001"]
END = ["d0000005", "e0000001"]
RIGHT = "正解です。"
EMPTY = "答えを入れてください。"
BOTH = "２問とも正解です。"
ONE = "１問正解です。"
AGAIN = "ちがいます。もう一度。"
SECOND = "２回目で正解です。"
MISSED = "ざんねんです。"
TIME_UP = "時間切れです。"
# The course jumped to: its screen, the screen on the arm that returns; the screen it passes over
# never shows.
JUMPED = ["d0000001", "d0000002"]
# The generated question set: start page, questions 1-3, goal and category evaluation, retry page,
# end page; the retry page's buttons.
G_START, G_END = "t0000001", "e0000001"
Q1, Q2, Q3, GOALS, CATEGORIES, RETRY = "d0000001", "d0000002", "d0000003", "d0000004", "d0000005", "d0000006"
# The generated messages: a right answer, the last question's right answer, any other answer.
WELL, ALL_RIGHT, SEE_ANSWER = "よくできました", "ぜんぶできました", "こたえをみましょう"
# The template sets the installation ships ("mirn/tp"). The input-type set ("入力型文章問題"): start
# page, questions 1-4
# (goal 1: 2×3, 3×4; goal 2: 7×6, 8×9; the sums 5, 7, 13, 17 are response category 1), goal and
# category evaluation, retry page, end page; its messages.
S1, S2, S3, S4 = "d0000001", "d0000002", "d0000003", "d0000004"
S_GOALS, S_CATEGORIES, S_RETRY = "d0000005", "d0000006", "d0000007"
S_RIGHT, S_ALL_DONE, S_CHECK = "せいかいです", "ぜんぶおわりました", "こたえをたしかめましょう"
# The choice set ("選択肢型文章問題"): the same screens and messages; questions 1 and 3 on goal 1
# (insects: カブトムシ, birds: ペンギン), 2 and 4 on goal 2 (mammals: クジラ, reptiles: カメ), 10
# points each; クモ, サメ, コウモリ and カエル are response category 1.
# The true/false set ("○×型文章問題"): start page, questions 1-4 (goal 1: ○, ×; goal 2: ○, ×), 10
# points each, goal evaluation (no categories), retry page, end page; each question's own messages
# for a right and a wrong answer, the last right answer the course's.
T_RETRY = "d0000006"
T_RIGHT = ["そのとおり、太陽は東からのぼります", "そのとおり、月は太陽の光で光っています",
           "そのとおり、水は１００℃近くでふっとうします"]
T_WRONG = ["太陽は東からのぼって西にしずみます", "月は太陽の光をはね返して光っています",
           "水は１００℃近くでふっとうします"]
# The questionnaire set ("アンケート型文章問題"): start page, questions 1-3, end page; an answer
# scores 4 to 1 from the first choice to the last and sets the question's response category to
# that weight; an answer left out shows the unanswered message.
UNANSWERED = "どれかをえらんでください"
ONCE_MORE = Click("//input[@value='もう一度する']")
STOP = Click("//input[@value='やめる']")
# The converted old course: its start page's link and its screen's next button.
OLD_START = Click("//a[contains(@href, 'TolvexCAI.Start()')]")
OLD_NEXT = Click("//input[@value='次へ']", scripted=True)
# The calls the links of d0000004 make; the test clicks both each time the screen is shown.
MEDIA_CALLS = [{"name": "execWinObject", "args": ["picture", "a.png"]}, {"name": "audioPlay", "args": ["s.wav"]}]


class Panel:
    """A step that presses a button of the test run's panel: "back", "next" or "exit"."""
    def __init__(self, button):
        self.button = button


class AnyOf:
    """Screens shown: `before`, then `count` different screens of `pool` in any order, then `after`."""
    def __init__(self, before, pool, count, after):
        self.before, self.pool, self.count, self.after = before, pool, count, after

    def matches(self, visited):
        middle = visited[len(self.before):len(visited) - len(self.after)]
        return (visited[:len(self.before)] == self.before and visited[len(visited) - len(self.after):] == self.after
                and len(middle) == self.count and len(set(middle)) == self.count
                and all(screen in self.pool for screen in middle))

    def __len__(self):
        return len(self.before) + self.count + len(self.after)

    def __repr__(self):
        return f"{self.before} + {self.count} of {self.pool} + {self.after}"


class Case:
    def __init__(self, name, options, answer, visited, score, messages, shown_score=None, i01=0,
                 warnings=(), stop_after=None, steps=None, query="", shown=None, variables=None,
                 media_calls=True, failed_fetches=()):
        self.name = name
        self.options = options          # options of the fixture program
        self.answer = answer            # typed into every one-line answer ("" types nothing)
        self.steps = steps or []        # the steps of the first waits (str: typed; Click); then `answer`
        self.query = query              # added to the address of debug.html
        self.visited = visited          # the screens shown, in order
        self.score = score              # SCR when the case ends
        self.messages = messages        # the decision messages shown, in order
        # What screens display when they are first shown: "<screen>/<element id>" -> text.
        self.shown = dict(shown or {})
        if shown_score is not None:
            self.shown["d0000005/SstSCR"] = shown_score
        self.variables = dict(variables or {})  # further variables when the case ends
        self.variables["I01"] = i01     # I01, which the branch's "Other" arm sets
        self.warnings = list(warnings)  # a text in each of the player's warnings, in order
        self.stop_after = stop_after    # end the case after this many screens (the run goes on)
        self.media_calls = media_calls  # the course's d0000004 has the links that make calls
        # The files whose fetch the browser logs as failed (the player only warns of them).
        self.failed_fetches = list(failed_fetches)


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
    Case("missing message file", ["--no-messages"], "4",
         START + ["d0000001", "d0000002", "d0000004"] + END, 20, [BOTH], "20",
         warnings=["d0000001/kr.msg is missing", "d0000001: message 2 is not in kr.msg"],
         failed_fetches=["d0000001/kr.msg"]),
    Case("two attempts, right at the second", ["--attempts"], "4",
         START + ["d0000001", "d0000002", "d0000004"] + END, 20, [AGAIN, SECOND, BOTH], "20",
         steps=["", "5", "4"]),
    Case("two attempts, wrong at both", ["--attempts"], "5",
         START + ["d0000001", "d0000003", "d0000002", "d0000006"] + END, 0, [AGAIN, MISSED], "0", i01=6,
         steps=["", "5", "5"]),
    Case("time limit run out", ["--time-limit"], "4",
         START + ["d0000001", "d0000002", "d0000007"] + END, 10, [RIGHT, TIME_UP], "10",
         query="?yelvotimescale=0"),
    Case("course jump and back", ["--jump"], "4",
         START + ["d0000001", "d0000002", "d0000004"] + JUMPED + END, 20, [RIGHT, BOTH], "20"),
    Case("random order, two of three screens", ["--random", "2"], "",
         AnyOf(START, ["d0000003", "d0000006", "d0000007"], 2, ["e0000001"]), 0, [], media_calls=False),
    Case("going back", ["--back"], "",
         START + ["d0000003", "d0000006", "d0000003", "d0000006", "d0000007", "e0000001"], 0, [],
         steps=["", "", Panel("back")], media_calls=False),
    Case("generated question set, all right", ["--generated"], "",
         [G_START, Q1, Q2, Q3, GOALS, RETRY, G_END], 0, [WELL, WELL, ALL_RIGHT],
         steps=["", "7", "4", "14", "", STOP], media_calls=False,
         shown={"d0000004/SstQ01": "3", "d0000004/SstG01": "3", "d0000004/SstP01": "100"},
         variables={"D08": 0, "C01": 0}),
    Case("generated question set, all wrong, then all again", ["--generated"], "",
         [G_START, Q1, Q2, Q3, GOALS, RETRY, Q1, Q2, Q3, GOALS, RETRY, G_END], 0,
         [SEE_ANSWER] * 3 + [WELL, WELL, ALL_RIGHT],
         steps=["", "0", "0", "0", "", ONCE_MORE, "7", "4", "14", "", STOP], media_calls=False,
         shown={"d0000004/SstQ01": "3", "d0000004/SstG01": "0", "d0000004/SstP01": "0"},
         variables={"D08": 0, "C01": 0, "Q01": 6, "G01": 3, "P01": 50}),
    Case("generated question set, retry only the wrong question", ["--generated"], "",
         [G_START, Q1, Q2, Q3, GOALS, CATEGORIES, RETRY, Q2, GOALS, CATEGORIES, RETRY, G_END], 0,
         [WELL, SEE_ANSWER, ALL_RIGHT, WELL],
         steps=["", "7", "5", "14", "", "", ONCE_MORE, "4", "", "", STOP], media_calls=False,
         shown={"d0000004/SstQ01": "3", "d0000004/SstG01": "2", "d0000004/SstP01": "66",
                "d0000005/SstC01": "1"},
         variables={"D08": 0, "C01": 1, "Q01": 4, "G01": 3, "P01": 75}),
    Case("shipped template set, all right", ["--shipped", "SHIPPED/入力型文章問題"], "",
         [G_START, S1, S2, S3, S4, S_GOALS, S_RETRY, G_END], 0, [S_RIGHT, S_RIGHT, S_RIGHT, S_ALL_DONE],
         steps=["", "6", "12", "42", "72", "", STOP], media_calls=False,
         shown={"d0000005/SstQ01": "2", "d0000005/SstG01": "2", "d0000005/SstP01": "100",
                "d0000005/SstQ02": "2", "d0000005/SstG02": "2", "d0000005/SstP02": "100"},
         variables={"C01": 0}),
    Case("shipped template set, wrong answers retried", ["--shipped", "SHIPPED/入力型文章問題"], "",
         [G_START, S1, S2, S3, S4, S_GOALS, S_CATEGORIES, S_RETRY, S1, S3, S_GOALS, S_CATEGORIES, S_RETRY,
          G_END], 0,
         [S_CHECK, S_RIGHT, S_CHECK, S_ALL_DONE, S_RIGHT, S_RIGHT],
         steps=["", "5", "12", "0", "72", "", "", ONCE_MORE, "6", "42", "", "", STOP], media_calls=False,
         shown={"d0000005/SstQ01": "2", "d0000005/SstG01": "1", "d0000005/SstP01": "50",
                "d0000005/SstQ02": "2", "d0000005/SstG02": "1", "d0000005/SstP02": "50",
                "d0000006/SstC01": "1"},
         variables={"C01": 1}),
    Case("shipped choice set, all right", ["--shipped", "SHIPPED/選択肢型文章問題"], "",
         [G_START, S1, S2, S3, S4, S_GOALS, S_RETRY, G_END], 40, [S_RIGHT, S_RIGHT, S_RIGHT, S_ALL_DONE],
         steps=["", Choice("カブトムシ"), Choice("クジラ"), Choice("ペンギン"), Choice("カメ"), "", STOP],
         media_calls=False,
         shown={"d0000005/SstQ01": "2", "d0000005/SstG01": "2", "d0000005/SstP01": "100",
                "d0000005/SstQ02": "2", "d0000005/SstG02": "2", "d0000005/SstP02": "100"},
         variables={"C01": 0, "ALP": 40}),
    Case("shipped choice set, wrong answers retried", ["--shipped", "SHIPPED/選択肢型文章問題"], "",
         [G_START, S1, S2, S3, S4, S_GOALS, S_CATEGORIES, S_RETRY, S1, S2, S_GOALS, S_CATEGORIES, S_RETRY,
          G_END], 40,
         [S_CHECK, S_CHECK, S_RIGHT, S_ALL_DONE, S_RIGHT, S_RIGHT],
         steps=["", Choice("クモ"), Choice("マグロ"), Choice("ペンギン"), Choice("カメ"), "", "", ONCE_MORE,
                Choice("カブトムシ"), Choice("クジラ"), "", "", STOP], media_calls=False,
         shown={"d0000005/SstQ01": "2", "d0000005/SstG01": "1", "d0000005/SstP01": "50",
                "d0000005/SstQ02": "2", "d0000005/SstG02": "1", "d0000005/SstP02": "50",
                "d0000006/SstC01": "1"},
         variables={"C01": 1}),
    Case("shipped true/false set, all right", ["--shipped", "SHIPPED/○×型文章問題"], "",
         [G_START, S1, S2, S3, S4, S_GOALS, T_RETRY, G_END], 40, T_RIGHT + [S_ALL_DONE],
         steps=["", Choice("○"), Choice("×"), Choice("○"), Choice("×"), "", STOP], media_calls=False,
         shown={"d0000005/SstQ01": "2", "d0000005/SstG01": "2", "d0000005/SstP01": "100",
                "d0000005/SstQ02": "2", "d0000005/SstG02": "2", "d0000005/SstP02": "100"},
         variables={"ALP": 40}),
    Case("shipped true/false set, wrong answers retried", ["--shipped", "SHIPPED/○×型文章問題"], "",
         [G_START, S1, S2, S3, S4, S_GOALS, T_RETRY, S2, S3, S_GOALS, T_RETRY, G_END], 40,
         [T_RIGHT[0], T_WRONG[1], T_WRONG[2], S_ALL_DONE, T_RIGHT[1], T_RIGHT[2]],
         steps=["", Choice("○"), Choice("○"), Choice("×"), Choice("×"), "", ONCE_MORE, Choice("×"), Choice("○"),
                "", STOP], media_calls=False,
         shown={"d0000005/SstQ01": "2", "d0000005/SstG01": "1", "d0000005/SstP01": "50",
                "d0000005/SstQ02": "2", "d0000005/SstG02": "1", "d0000005/SstP02": "50"}),
    Case("shipped questionnaire set, every question answered", ["--shipped", "SHIPPED/アンケート型文章問題"], "",
         [G_START, S1, S2, S3, G_END], 9, [],
         steps=["", Choice("4"), Choice("3"), Choice("2")], media_calls=False,
         variables={"C01": 4, "C02": 3, "C03": 2, "ALP": 12}),
    Case("shipped questionnaire set, a question left out", ["--shipped", "SHIPPED/アンケート型文章問題"], "",
         [G_START, S1, S2, S3, G_END], 5, [UNANSWERED],
         steps=["", Choice("4"), "", Choice("1")], media_calls=False,
         variables={"C01": 4, "C02": 0, "C03": 1, "ALP": 12}),
    Case("converted old course", ["--converted", "OLD_PAGES"], "",
         ["t0000001", "d0000001", "e0000001"], 0, [],
         steps=[OLD_START, OLD_NEXT, OLD_START], media_calls=False),
]


def start_server(serve, folder):
    """Starts the serving tool; returns the process and the course's address."""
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




def wait_for_screen(driver, serial):
    """Waits until a new screen waits for its answer, or the run has ended; returns the report."""
    def changed(d):
        r = report(d)
        if r and (r["finished"] or r["stopped"] or (r["waiting"] and r["serial"] > serial)):
            return r
        return False
    return WebDriverWait(driver, WAIT_SECONDS, poll_frequency=0.1).until(changed)


def play(driver, case):
    """Takes the case's steps screen by screen; returns the last report and what the screens showed."""
    shown = {}
    serial = 0
    for index in range(len(case.visited) + len(case.steps) + 5):
        r = wait_for_screen(driver, serial)
        if r["finished"] or r["stopped"]:
            return r, shown
        if case.stop_after is not None and len(r["visited"]) >= case.stop_after:
            return r, shown
        serial = r["serial"]
        step = case.steps[index] if index < len(case.steps) else case.answer
        driver.switch_to.frame("yelvo")
        driver.switch_to.frame("course")
        for key in case.shown:
            screen, element = key.split("/")
            if r["current"] == screen and key not in shown:
                found = driver.find_elements(By.ID, element)
                shown[key] = found[0].text if found else None
        if r["current"] == "d0000004" and case.media_calls:
            for link in driver.find_elements(By.CSS_SELECTOR, "#text1 a"):
                link.click()
        if isinstance(step, Panel):
            driver.switch_to.default_content()
            driver.switch_to.frame("yelvo")
            driver.switch_to.frame("system")
            button = driver.find_element(By.CSS_SELECTOR, f"a[onclick*=\"'{step.button}'\"]")
            driver.execute_script("arguments[0].click();", button)
        elif isinstance(step, Choice):
            choice = f"//input[(@type='radio' or @type='checkbox') and @value='{step.value}']"
            driver.find_element(By.XPATH, choice).click()
            driver.find_element(By.CSS_SELECTOR, "div[tolvexcai='B'] input").click()
        elif isinstance(step, Click):
            element = driver.find_element(By.XPATH, step.xpath)
            if step.scripted:
                driver.execute_script("arguments[0].click();", element)
            else:
                element.click()
        else:
            inputs = driver.find_elements(By.NAME, "m_5_1")
            if inputs and step:
                inputs[0].clear()
                inputs[0].send_keys(step)
            driver.find_element(By.CSS_SELECTOR, "div[tolvexcai='B'] input").click()
        driver.switch_to.default_content()
    return report(driver), shown


def run_case(case, args, work):
    courses = os.path.join(work, "courses")
    course = os.path.join(courses, "c0000001")
    replaced = {"OLD_PAGES": args.old_pages}
    options = [os.path.join(args.shipped_sets, option[len("SHIPPED/"):]) if option.startswith("SHIPPED/")
               else replaced.get(option, option) for option in case.options]
    # The fixture program reads and writes the settings of a user of its own.
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work)
    built = subprocess.run([args.make_course, course, args.program_folder] + options,
                           capture_output=True, text=True, timeout=120, env=env)
    if built.returncode != 0:
        return [f"the fixture program failed: {built.stderr.strip()}"]
    # The course is served with the courses its jumps reach, so that a jump reaches the course beside.
    server, address = start_server(args.serve, course)
    problems = []
    driver = None
    try:
        driver = new_browser(os.path.join(work, "profile"))
        if not address.endswith("/c0000001/"):
            return [f"the serving tool gave {address!r}, not the course's address"]
        driver.get(address + "debug.html" + case.query)
        try:
            r, shown = play(driver, case)
        except TimeoutException:
            r, shown = report(driver), {}
            problems.append(f"no screen came within {WAIT_SECONDS} s")
        log = driver.get_log("browser")
        if r is None:
            problems.append("no player object in debug.html")
        else:
            if (not case.visited.matches(r["visited"]) if isinstance(case.visited, AnyOf)
                    else r["visited"] != case.visited):
                problems.append(f"screens {r['visited']}, expected {case.visited}")
            if r["variables"]["SCR"] != case.score:
                problems.append(f"SCR {r['variables']['SCR']}, expected {case.score}")
            calls = MEDIA_CALLS * case.visited.count("d0000004") if case.media_calls else []
            if r["calls"] != calls:
                problems.append(f"calls {r['calls']}, expected {calls}")
            messages = [m["text"] for m in r["messages"]]
            if messages != case.messages:
                problems.append(f"messages {messages}, expected {case.messages}")
            if shown != case.shown:
                problems.append(f"the screens showed {shown!r}, expected {case.shown!r}")
            if case.stop_after is None and not r["finished"]:
                problems.append(f"the run did not finish (notices {r['notices']})")
            for name, value in case.variables.items():
                if r["variables"][name] != value:
                    problems.append(f"{name} {r['variables'][name]}, expected {value}")
            if len(r["warnings"]) != len(case.warnings) or any(
                    text not in warning for text, warning in zip(case.warnings, r["warnings"])):
                problems.append(f"player warnings {r['warnings']}, expected {case.warnings}")
        def expected_failure(entry):
            message = entry.get("message", "")
            return "Failed to load resource" in message and any(
                message.split(" ")[0].endswith("/" + name) for name in case.failed_fetches)
        errors = [entry for entry in log if entry.get("level") == "SEVERE" and not expected_failure(entry)]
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
    parser.add_argument("--old-pages", required=True, help="the converter's old pages")
    parser.add_argument("--shipped-sets", required=True,
                        help="the build tree's folder of question-set template sets (\"SHIPPED/<set>\")")
    parser.add_argument("--case", help="run only the case of this name")
    args = parser.parse_args()
    return run_cases("player browser test", CASES, args.case, lambda case, work: run_case(case, args, work),
                     "vtplayer-")


if __name__ == "__main__":
    sys.exit(main())
