#!/usr/bin/env python3
"""Lists the functions of ours that a --gc-sections link dropped from every link that loaded them.

Make the tree with every function in a section of its own and every link logged (programs, test
programs, the fuzz replay and the modules):

  VT_GC_LOGS=$PWD/build-gc/gc-logs cmake -S . -B build-gc -DCMAKE_BUILD_TYPE=Debug \\
      -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections" \\
      -DCMAKE_EXE_LINKER_FLAGS="-Wl,--gc-sections -Wl,--print-gc-sections" \\
      -DCMAKE_MODULE_LINKER_FLAGS="-Wl,--gc-sections -Wl,--print-gc-sections" \\
      -DCMAKE_CXX_LINKER_LAUNCHER=$PWD/scripts/gc-link-log.sh
  VT_GC_LOGS=$PWD/build-gc/gc-logs cmake --build build-gc -j2
  scripts/dead-functions.py build-gc/gc-logs

A function that any linked file still defines was kept there, so something calls it; the rest are
printed, demangled, with the number of links that dropped them and the object that held them.

  scripts/dead-functions.py --test-only build-gc/gc-logs

lists instead the functions of our libraries (vt_*.a beside the linked files) that only test programs
and the fuzz replay keep: no program and no module of the product calls them.
Blind spots: an inline or template function nobody uses is never emitted, so no link sees it, and
a virtual function is kept by its class's table of virtual functions whether or not anything
calls it.
"""
import collections
import glob
import os
import re
import subprocess
import sys

# A section of a group (an inline function, a template) carries the group's name in brackets.
SECTION = re.compile(r"removing unused section '\.text\.(?:unlikely\.|startup\.|hot\.)?([^'\[]+)(?:\[[^\]]*\])?' in file '([^']+)'")
# Functions of the standard library, the toolkit and the test frameworks, instantiated in our objects
# (by their mangled names: std::, __gnu_cxx::, testing::, benchmark:: and the wx classes).
FOREIGN = re.compile(r"^_ZN?K?(?:St|S[abdiosa]|9__gnu_cxx|7testing|9benchmark|\d+wx|\d+_wx)")
SHORT = (("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"),
         ("std::basic_string_view<char, std::char_traits<char> >", "std::string_view"))


def defined(path, kinds):
    out = subprocess.run(["nm", "--defined-only", path], capture_output=True, text=True).stdout
    names = set()
    for row in out.splitlines():
        parts = row.split()
        if len(parts) >= 3 and parts[1] in kinds:
            names.add(parts[2])
    return names


def is_product(target):
    # The tools of the browser and test-run tests (tests/player, tests/testrun) are test links too.
    name = os.path.basename(target)
    return not name.startswith(("test_", "fuzz", "bench_")) and "/tests/" not in target


def test_only(logs):
    targets = [open(t).read().strip() for t in sorted(glob.glob(os.path.join(logs, "*.target")))]
    product, tests = set(), set()
    for target in targets:
        (product if is_product(target) else tests).update(defined(target, "tTwWiu"))
    ours = {}
    build = os.path.commonpath(targets) if targets else "."
    for lib in glob.glob(os.path.join(build, "**", "libvt_*.a"), recursive=True):
        if os.path.relpath(lib, build).startswith("tests" + os.sep):
            continue  # the test support libraries are for tests alone
        for symbol in defined(lib, "tT"):
            ours.setdefault(symbol, os.path.relpath(lib, build))
    only = sorted(s for s in ours if s in tests and s not in product and not FOREIGN.match(s))
    names = subprocess.run(["c++filt"], input="\n".join(only), capture_output=True, text=True).stdout.splitlines()
    rows = []
    for symbol, name in zip(only, names):
        for long, short in SHORT:
            name = name.replace(long, short)
        rows.append(f"{name}\t{ours[symbol]}")
    print("\n".join(sorted(rows)))
    print(f"{sum(map(is_product, targets))} product links, {len(targets) - sum(map(is_product, targets))} test links; "
          f"{len(rows)} functions of ours only tests keep", file=sys.stderr)


def main(logs):
    dropped = collections.defaultdict(set)  # symbol -> objects that held it
    links = collections.Counter()  # symbol -> links that dropped it
    targets = []
    for gc in sorted(glob.glob(os.path.join(logs, "*.gc"))):
        targets.append(open(gc[:-3] + ".target").read().strip())
        seen = set()
        for line in open(gc, errors="replace"):
            m = SECTION.search(line)
            if not m or m.group(2).startswith(("/usr/", "/lib")):
                continue
            dropped[m.group(1)].add(m.group(2))
            if m.group(1) not in seen:
                seen.add(m.group(1))
                links[m.group(1)] += 1
    kept = set()
    for target in targets:
        out = subprocess.run(["nm", "--defined-only", target], capture_output=True, text=True).stdout
        for row in out.splitlines():
            parts = row.split()
            if len(parts) >= 3 and parts[1] in "tTwWiu":
                kept.add(parts[2])
    dead = sorted(s for s in dropped if s not in kept)
    names = subprocess.run(["c++filt"], input="\n".join(dead), capture_output=True, text=True).stdout.splitlines()
    rows = []
    for symbol, name in zip(dead, names):
        if FOREIGN.match(symbol):
            continue
        for long, short in SHORT:
            name = name.replace(long, short)
        objects = sorted(dropped[symbol])
        more = f" +{len(objects) - 1}" if len(objects) > 1 else ""
        rows.append(f"{name}\t{links[symbol]}\t{objects[0]}{more}")
    print("\n".join(sorted(rows)))
    print(f"{len(targets)} links; {len(rows)} functions of ours dropped from every link", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--test-only":
        test_only(sys.argv[2])
    elif len(sys.argv) == 2:
        main(sys.argv[1])
    else:
        sys.exit("usage: dead-functions.py [--test-only] <folder of gc-link-log.sh logs>")
