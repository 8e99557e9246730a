#!/usr/bin/env python3
"""Opening and generating the text site as the designer does (GUI application, text laid
out) beside the headless build (core application, no text measured) and the designer
without kept layouts, alternated round by round, pinned to one core; medians.

usage: bench/site_build_modes.py <build dir> [pages ...] [--rounds N] [--core C]
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

MODES = [("designer", []), ("headless", ["--headless"]), ("designer, no kept layouts", ["--no-text-cache"])]


def run(cmd):
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    value = lambda name: float(re.search(name + r" ([\d.]+)", out).group(1))
    return value("open"), value("generate"), value("memory")


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    build = args.pop(0)
    rounds, core, counts = 5, "2", []
    while args:
        a = args.pop(0)
        if a == "--rounds":
            rounds = int(args.pop(0))
        elif a == "--core":
            core = args.pop(0)
        else:
            counts.append(int(a))
    tool = os.path.join(build, "bench", "site_build")
    env_pin = ["taskset", "-c", core]
    memory = {}
    print("| pages | mode | open ms | generate ms | open + generate ms | project in memory MB |")
    for pages in counts or [1000, 5000]:
        with tempfile.TemporaryDirectory() as work:
            project = os.path.join(work, "site.kjproj")
            subprocess.run([tool, "write", str(pages), project], check=True)
            results = {name: [] for name, _ in MODES}
            for r in range(rounds):
                order = MODES if r % 2 == 0 else list(reversed(MODES))
                for name, extra in order:
                    out = os.path.join(work, "out%d" % MODES.index((name, extra)))
                    results[name].append(run(env_pin + [tool, "build", project, out] + extra))
            for name, _ in MODES:
                v = results[name]
                med = lambda k: statistics.median(x[k] for x in v)
                memory.setdefault(name, []).append((pages, med(2)))
                print("| %d | %s | %.1f | %.1f | %.1f | %.1f |" % (pages, name, med(0), med(1),
                      statistics.median(x[0] + x[1] for x in v), med(2)), flush=True)
    # What each further page costs: the difference between two sizes, so that what a mode
    # holds once whatever the project (the designer's fonts) is not taken for a per-page cost.
    for name, sizes in memory.items():
        for (a, ma), (b, mb) in zip(sizes, sizes[1:]):
            print("%s: %.2f KB a page from %d to %d pages" % (name, (mb - ma) * 1e3 / (b - a), a, b))


if __name__ == "__main__":
    main()
