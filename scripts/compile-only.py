#!/usr/bin/env python3
"""Compiles every source file of a configured CMake tree, links nothing.

    scripts/compile-only.py <build folder> [jobs]

The optimised tree of `make test` is there for the warnings GCC gives only when it optimises
(format-truncation, maybe-uninitialized, array-bounds, ...); they all come from the compiler, so
the links, archives and the program data that the tree's build would also make are time spent for
nothing. The commands come from the tree's compile_commands.json, each run once, through ccache
when there is one. A failed file's output is printed as it comes; the exit status is 1 when any
file failed.
"""

import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: scripts/compile-only.py <build folder> [jobs]")
    tree = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) == 3 else os.cpu_count() or 1
    with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    ccache = shutil.which("ccache")

    commands = {}
    for entry in entries:
        argv = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        output = argv[argv.index("-o") + 1]
        output = os.path.join(entry["directory"], output)
        # A source built into several targets with the same flags is compiled once per target,
        # as the build would; the object path keeps them apart.
        commands[output] = (entry["directory"], ([ccache] if ccache else []) + argv)

    def compile_one(item):
        output, (directory, argv) = item
        os.makedirs(os.path.dirname(output), exist_ok=True)
        done = subprocess.run(argv, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return output, done.returncode, done.stdout.decode("utf-8", "replace")

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [pool.submit(compile_one, item) for item in sorted(commands.items())]
        for run in concurrent.futures.as_completed(runs):
            output, status, text = run.result()
            if text:
                sys.stdout.write(text)
            if status != 0:
                failed += 1
                print(f"compile-only: failed: {output}", flush=True)
    print(f"compile-only: {len(commands)} files compiled, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
