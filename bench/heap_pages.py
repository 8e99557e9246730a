#!/usr/bin/env python3
"""The designer's open with the heap grown in large pages beside the same without them,
alternated in fresh processes (which goes first alternates too), on the same project file.

usage: bench/heap_pages.py <build dir> <project> [--pairs N] [--core C] [--copy MB]

--copy MB copies a file of that size over and over beside the runs (the page cache fills
and free memory is cut into small pieces, as while large files are copied); the file is
written in the project's folder and removed at the end. Each run prints the open's time
and its CPU time (user and system: on a loaded machine the figure to compare), the load
average when it started and the kernel's compaction stalls during it (compact_stall of
/proc/vmstat: waits for free 2 MB blocks).
"""
import os
import re
import statistics
import subprocess
import sys
import threading


def vmstat(name):
    with open("/proc/vmstat") as f:
        for line in f:
            key, value = line.split()
            if key == name:
                return int(value)
    return 0


def run(build, project, core, small):
    # the open alone (site_build open): what the heap's growth serves
    command = [os.path.join(build, "bench", "site_build"), "open", project]
    if small:
        command.append("--small-pages")
    if core is not None:
        command = ["taskset", "-c", str(core)] + command
    load = os.getloadavg()[0]
    stalls = vmstat("compact_stall")
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    stalls = vmstat("compact_stall") - stalls
    cpu = re.search(r"open cpu ([\d.]+)", out)
    return float(re.search(r"open ([\d.]+)", out).group(1)), float(cpu.group(1)) if cpu else 0.0, load, stalls


def copier(path, megabytes, stop):
    with open(path, "wb") as f:
        block = os.urandom(1 << 20)
        for _ in range(megabytes):
            f.write(block)
    while not stop.is_set():
        subprocess.run(["cp", path, path + ".copy"], check=False)
        subprocess.run(["rm", "-f", path + ".copy"], check=False)


def main(argv):
    args = list(argv[1:])
    pairs, core, copy = 6, None, 0
    for flag in ("--pairs", "--core", "--copy"):
        if flag in args:
            i = args.index(flag)
            value = int(args[i + 1])
            del args[i : i + 2]
            if flag == "--pairs":
                pairs = value
            elif flag == "--core":
                core = value
            else:
                copy = value
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build, project = args
    stop = threading.Event()
    worker = None
    big = os.path.join(os.path.dirname(os.path.abspath(project)), "heap-pages-copy.bin")
    if copy:
        worker = threading.Thread(target=copier, args=(big, copy, stop))
        worker.start()
    results = {False: [], True: []}
    cpus = {False: [], True: []}
    try:
        print("| pair | large pages: open ms, cpu ms, load, stalls | small pages: open ms, cpu ms, load, stalls |")
        print("|---|---|---|")
        for pair in range(pairs):
            row = {}
            for small in ((False, True) if pair % 2 == 0 else (True, False)):
                row[small] = run(build, project, core, small)
                results[small].append(row[small][0])
                cpus[small].append(row[small][1])
            cell = lambda r: "%.1f ms, %.1f ms, %.1f, %d" % r
            print("| %d | %s | %s |" % (pair + 1, cell(row[False]), cell(row[True])), flush=True)
        faster = sum(1 for a, b in zip(cpus[False], cpus[True]) if a <= b)
        print("median open: large pages %.1f ms (cpu %.1f ms), small pages %.1f ms (cpu %.1f ms); "
              "large pages' cpu not more in %d of %d pairs"
              % (statistics.median(results[False]), statistics.median(cpus[False]),
                 statistics.median(results[True]), statistics.median(cpus[True]), faster, pairs))
    finally:
        stop.set()
        if worker:
            worker.join()
            for path in (big, big + ".copy"):
                if os.path.exists(path):
                    os.remove(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
