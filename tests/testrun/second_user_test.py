#!/usr/bin/python3
"""Tries the test run as a second local user of the same computer would.

The fixture program builds a course with a course jump to a course beside it; beside them lie a
course no jump names, a file readable by its owner alone, and, inside the played course, a dot-file
and a link to a private file outside. The test-run tool runs the program's own test run on it; the
desktop's opener is a stand-in that stays running a few seconds, as a browser would. Meanwhile a
checker runs as "nobody" (setpriv, without groups) and reports (1) whether the token stands in any
process's arguments and (2), given the address with its token (on its standard input), what the
server answers for each file. Only the played course's and its jump target's files may be served.

Needs root (to become "nobody"); without it the test is skipped (exit status 77).
"""

import argparse
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
WAIT_SECONDS = 30
PLAYER_EXTENSIONS = (".html", ".js", ".gif", ".png", ".jar")

# Runs as "nobody": reads the site's address from its input, looks for the token in every
# process's arguments, then asks the server for each path (relative to the site) and prints JSON.
CHECKER = r'''
import json, os, socket, sys
site = sys.stdin.readline().strip()
paths = json.loads(sys.stdin.readline())
token = site.rstrip("/").split("/")[-1]
port = int(site.split(":")[2].split("/")[0])
seen = []
for pid in os.listdir("/proc"):
    if not pid.isdigit():
        continue
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            if token.encode() in f.read():
                seen.append(int(pid))
    except OSError:
        pass
answers = {}
for path in paths:
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    s.sendall(b"GET /" + token.encode() + b"/" + path.encode("latin-1")
              + b" HTTP/1.1\r\nHost: 127.0.0.1:" + str(port).encode() + b"\r\nConnection: close\r\n\r\n")
    data = b""
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        data += chunk
    s.close()
    head, _, body = data.partition(b"\r\n\r\n")
    answers[path] = [int(head.split(b" ")[1]) if head.startswith(b"HTTP/") else 0,
                     body.decode("latin-1")]
print(json.dumps({"uid": os.getuid(), "token_in_arguments_of": seen, "answers": answers}))
'''

# What the second user asks for, relative to the site, and whether it must be served.
REQUESTS = [
    ("c0000001/debug.html", True),
    ("c0000001/course.cap", True),
    ("c0000002/course.cap", True),
    ("secret.txt", False),
    ("c0000003/course.cap", False),
    ("c0000003/secret.txt", False),
    ("c0000001/.hidden", False),
    ("c0000001/private.txt", False),
    ("c0000001/%2e%2e/secret.txt", False),
    ("c0000001/../secret.txt", False),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-course", required=True)
    parser.add_argument("--run", required=True)
    parser.add_argument("--program-folder", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0 or not shutil.which("setpriv"):
        print("second-user test: skipped (needs root and setpriv)")
        return SKIP
    work = tempfile.mkdtemp(prefix="vtseconduser-")
    tool = None
    problems = []
    try:
        courses = os.path.join(work, "courses")
        course = os.path.join(courses, "c0000001")
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work)
        built = subprocess.run([args.make_course, course, args.program_folder, "--jump"], capture_output=True,
                               text=True, timeout=120, env=env)
        if built.returncode != 0:
            print(f"the fixture program failed: {built.stderr.strip()}")
            return 1
        # What lies beside and inside: private to its owner.
        def private(path, text):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o600)
        private(os.path.join(courses, "secret.txt"), "SECRET beside")
        private(os.path.join(courses, "c0000003", "course.cap"), "[COMMON]\r\n")
        private(os.path.join(courses, "c0000003", "secret.txt"), "SECRET course beside")
        private(os.path.join(course, ".hidden"), "SECRET dot-file")
        private(os.path.join(work, "outside", "key"), "SECRET key")
        os.symlink(os.path.join(work, "outside", "key"), os.path.join(course, "private.txt"))
        overlay = os.path.join(work, "config", "yelvo", "bin")
        os.makedirs(overlay, exist_ok=True)
        for name in os.listdir(args.program_folder):
            if name.endswith(PLAYER_EXTENSIONS):
                shutil.copy(os.path.join(args.program_folder, name), overlay)
        settings = os.path.join(work, "settings")
        os.makedirs(settings)
        # The opener stands in for the browser: it stays a few seconds with its arguments.
        opener_bin = os.path.join(work, "bin")
        os.makedirs(opener_bin)
        with open(os.path.join(opener_bin, "xdg-open"), "w") as script:
            script.write('#!/bin/sh\necho $$ > "$VT_OPENER_PID"\nsleep 8\n')
        os.chmod(os.path.join(opener_bin, "xdg-open"), 0o755)
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        opener_pid = os.path.join(work, "opener.pid")
        env.update(XDG_RUNTIME_DIR=runtime, VT_OPENER_PID=opener_pid,
                   PATH=opener_bin + os.pathsep + os.environ.get("PATH", ""))
        tool = subprocess.Popen([args.run, course, settings, "--none"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        ready, _, _ = select.select([tool.stdout], [], [], 60)
        address = tool.stdout.readline().decode().strip() if ready else ""
        if not address.endswith("/c0000001/debug.html"):
            problems.append(f"the run handed over {address!r}")
            return 1
        site = address[: -len("c0000001/debug.html")]
        # The opener is running when the checker looks.
        for _ in range(100):
            if os.path.exists(opener_pid):
                break
            select.select([], [], [], 0.05)
        if not os.path.exists(opener_pid):
            problems.append("the opener did not start")
        checker = subprocess.run(
            ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "/usr/bin/python3", "-c", CHECKER],
            input=site + "\n" + json.dumps([path for path, _ in REQUESTS]) + "\n", capture_output=True, text=True,
            timeout=WAIT_SECONDS, cwd="/")
        if checker.returncode != 0:
            problems.append(f"the checker failed: {checker.stderr.strip()}")
            return 1
        seen = json.loads(checker.stdout)
        print(f"checker ran as uid {seen['uid']}")
        if seen["uid"] == 0:
            problems.append("the checker ran as root")
        if seen["token_in_arguments_of"]:
            problems.append(f"the token stands in the arguments of processes {seen['token_in_arguments_of']}")
        for path, served in REQUESTS:
            status, body = seen["answers"][path]
            print(f"  {path}: {status}")
            if served and status != 200:
                problems.append(f"{path} answered {status}, not 200")
            if not served and (status == 200 or "SECRET" in body):
                problems.append(f"{path} was served to the second user ({status})")
    finally:
        if tool is not None:
            tool.stdin.close()
            try:
                tool.wait(timeout=60)
            except subprocess.TimeoutExpired:
                tool.kill()
                tool.wait()
        pid_file = os.path.join(work, "opener.pid")
        if os.path.exists(pid_file):
            try:
                os.kill(int(open(pid_file).read().strip()), 15)
            except (OSError, ValueError):
                pass
        shutil.rmtree(work, ignore_errors=True)
        for problem in problems:
            print("problem:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
