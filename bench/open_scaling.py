#!/usr/bin/env python3
"""The designer's open of text sites of several sizes (`site_build open`, a fresh process
each), with the heap's growth advised for large pages and without (--small-pages: the
heap grows the same, no advice), every size and mode once per round in turn (the order
reversed every other round), pinned to one core; medians. Each row gives the open's
time, its CPU time (user and system) and CPU per page, and that per-page CPU over the
first project's in the same mode: an open linear in the project's size stays near 1. The
CPU time is split into the program's own (user) and the kernel's (system: mostly clearing
and mapping the fresh memory the objects are made in).

On a virtual machine the kernel's part depends on the memory it is given: memory another
process freed a moment ago is cheap to clear, memory given back to the host (free page
reporting returns free 2 MB blocks after a few seconds) costs a host fault on every first
touch, several seconds a gigabyte. A small open right after a large one gets warm memory.
--settle S waits S seconds before each run, so that every open meets memory as a user's
open of a project does (cold, given back), whatever ran before it.

usage: bench/open_scaling.py <build dir> <project> [<project> ...] [--rounds N] [--core C] [--settle S] [--large-only]
A project is a text site written by `site_build write <pages> <file>`; its page count is
read from the file name's digits (site20000.kjproj).
"""
import os
import re
import statistics
import subprocess
import sys
import time


def run(tool, project, core, small, settle):
    time.sleep(settle)
    command = ["taskset", "-c", str(core), tool, "open", project] + (["--small-pages"] if small else [])
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    value = lambda name: float(re.search(name + r" ([\d.]+)", out).group(1))
    return value("open"), value("open cpu"), value("open faults"), os.getloadavg()[0], value("open system")


def main(argv):
    args = list(argv[1:])
    rounds, core, settle, modes = 5, 5, 0.0, (False, True)
    for flag in ("--rounds", "--core", "--settle"):
        if flag in args:
            i = args.index(flag)
            value = float(args[i + 1])
            del args[i : i + 2]
            if flag == "--rounds":
                rounds = int(value)
            elif flag == "--core":
                core = int(value)
            else:
                settle = value
    if "--large-only" in args:
        args.remove("--large-only")
        modes = (False,)
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    tool = os.path.join(args[0], "bench", "site_build")
    projects = [(p, int(re.findall(r"\d+", os.path.basename(p))[-1])) for p in args[1:]]
    runs = [(p, n, small) for p, n in projects for small in modes]
    results = {r: [] for r in runs}
    loads = []
    for i in range(rounds):
        for r in runs if i % 2 == 0 else list(reversed(runs)):
            results[r].append(run(tool, r[0], core, r[2], settle))
            loads.append(results[r][-1][3])
    print("| pages | heap | open | open CPU | of it system | CPU per page | x first size | user CPU per page "
          "| x first size | page faults |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    first, first_user = {}, {}
    for p, n, small in runs:
        v = results[(p, n, small)]
        wall = statistics.median(x[0] for x in v)
        cpu = statistics.median(x[1] for x in v)
        system = statistics.median(x[4] for x in v)
        user = statistics.median(x[1] - x[4] for x in v)
        faults = statistics.median(x[2] for x in v)
        first.setdefault(small, cpu / n)
        first_user.setdefault(small, user / n)
        print("| %d | %s | %.1f ms | %.1f ms | %.1f ms | %.4f ms | %.2f | %.4f ms | %.2f | %d |"
              % (n, "small pages" if small else "large pages", wall, cpu, system, cpu / n, cpu / n / first[small],
                 user / n, user / n / first_user[small], faults))
    print("load average %.1f to %.1f over the runs" % (min(loads), max(loads)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
