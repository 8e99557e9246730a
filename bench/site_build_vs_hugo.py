#!/usr/bin/env python3
"""Whole-site build (open the project file, generate every file) beside Hugo on the same
content: pages of 20 paragraphs, each with a link to another page. Both run pinned to
one core (Hugo with GOMAXPROCS=1), alternated, timed by the same clock from process
start to exit; medians are reported. Beside the wall-clock times, each side's CPU time
(user and system, from the process's own accounting) and its ratio, and ours split into
the open's and the generation's CPU time per page (site_build prints them); after the
last size, each size's open CPU per page over the first size's. On a loaded machine the
CPU times are what to compare.

usage: bench/site_build_vs_hugo.py <build dir> [pages ...] [--rounds N] [--core C] [--before <build dir>] [--headless]
Installs Hugo from the distribution when it is missing (apt-get, needs root).
Ours runs as the designer does (a GUI application, offscreen, every text item laid out).
--headless adds the same build under a core application (no text measured) to the rounds.
--before times a second build of ours (another commit) in the same rounds, alternated, on
the project file the first one wrote, so that a change is measured beside what it changed.
"""
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PARAGRAPH = "Some words of text on this page, &amp; a few more of them to make a paragraph of ordinary length."
PARAGRAPHS = 20


def ensure_hugo():
    if shutil.which("hugo"):
        return
    subprocess.run(["apt-get", "install", "-y", "hugo"], check=True, stdout=subprocess.DEVNULL)


def write_hugo_site(root, pages):
    """The same pages as the project: a title, 20 paragraphs, each followed by a link."""
    os.makedirs(os.path.join(root, "content"))
    os.makedirs(os.path.join(root, "layouts", "_default"))
    with open(os.path.join(root, "hugo.toml"), "w") as f:
        f.write('baseURL = "/"\ntitle = "Site"\ndisableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404"]\n'
                'relativeURLs = true\n')
    page = ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>{{ .Title }}</title>"
            "<link rel=\"stylesheet\" href=\"styles.css\"></head>\n<body>{{ .Content }}</body></html>\n")
    for name in ("single.html", "list.html"):
        with open(os.path.join(root, "layouts", "_default", name), "w") as f:
            f.write(page)
    with open(os.path.join(root, "layouts", "index.html"), "w") as f:
        f.write(page)
    for p in range(pages):
        target = p * 7 % pages
        name = "_index.md" if p == 0 else "page-%d.md" % p
        link = "/" if target == 0 else "/page-%d/" % target
        with open(os.path.join(root, "content", name), "w") as f:
            f.write('---\ntitle: "Page %d"\n---\n\n' % p)
            for _ in range(PARAGRAPHS):
                f.write(PARAGRAPH + "\n\n[Next page](%s)\n\n" % link)


def timed(cmd, env=None):
    """Wall seconds, CPU seconds (user and system, the process's own accounting) and the
    standard output of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    r = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if r.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return elapsed, cpu, r.stdout.decode(errors="replace")


def printed(out, name):
    """A value site_build printed ("open cpu 123.4 ms"), or None."""
    m = re.search(name + r" ([\d.]+)", out)
    return float(m.group(1)) if m else None


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    build = args.pop(0)
    rounds, core, counts, before, headless = 9, "2", [], None, False
    while args:
        a = args.pop(0)
        if a == "--rounds":
            rounds = int(args.pop(0))
        elif a == "--core":
            core = args.pop(0)
        elif a == "--headless":
            headless = True
        elif a == "--before":
            before = os.path.join(args.pop(0), "bench", "site_build")
        else:
            counts.append(int(a))
    counts = counts or [100, 1000, 5000]
    ensure_hugo()
    tool = os.path.join(build, "bench", "site_build")
    pin = ["taskset", "-c", core]
    hugo_env = dict(os.environ, GOMAXPROCS="1")
    ours_env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    header = "%6s  %10s  %10s  %8s  %10s  %10s  %8s  %14s  %12s  %12s" % (
        "pages", "ours ms", "hugo ms", "x_hugo", "ours cpu", "hugo cpu", "x_hugo cpu", "ours pages/s",
        "open cpu/pg", "gen cpu/pg")
    if before:
        header += "  %10s  %8s  %8s  %10s  %12s" % ("before ms", "x_before", "x_hugo before", "before cpu",
                                                      "before open cpu/pg")
    if headless:
        header += "  %11s  %15s" % ("headless ms", "x_hugo headless")
    print(header, "  load average %.1f" % os.getloadavg()[0])
    per_page = []
    for pages in counts:
        with tempfile.TemporaryDirectory() as work:
            project = os.path.join(work, "site.kjproj")
            subprocess.run([tool, "write", str(pages), project], check=True)
            hugo_site = os.path.join(work, "hugo")
            write_hugo_site(hugo_site, pages)
            ours_cmd = pin + [tool, "build", project, os.path.join(work, "ours")]
            hugo_cmd = pin + ["hugo", "--quiet", "-s", hugo_site, "-d", os.path.join(work, "hugo-public")]
            runs = [(ours_cmd, ours_env), (hugo_cmd, hugo_env)]
            if before:
                runs.append((pin + [before, "build", project, os.path.join(work, "before")], ours_env))
            if headless:
                runs.append((pin + [tool, "build", project, os.path.join(work, "headless"), "--headless"], None))
            # a warm-up each: all then write over their existing output
            for cmd, env in runs:
                timed(cmd, env)
            results = [[] for _ in runs]
            for i in range(rounds):
                order = list(range(len(runs)))
                if i % 2 == 1:
                    order.reverse()
                for k in order:
                    results[k].append(timed(*runs[k]))
            wall = lambda k: statistics.median(r[0] for r in results[k])
            cpu = lambda k: statistics.median(r[1] for r in results[k])
            ours_value = lambda name: statistics.median(printed(r[2], name) or 0.0 for r in results[0])
            o, h = wall(0), wall(1)
            open_cpu = ours_value("open cpu") / pages
            per_page.append((pages, open_cpu))
            line = "%6d  %10.1f  %10.1f  %8.2f  %10.1f  %10.1f  %8.2f  %14.0f  %12.4f  %12.4f" % (
                pages, o * 1e3, h * 1e3, h / o, cpu(0) * 1e3, cpu(1) * 1e3, cpu(1) / cpu(0), pages / o, open_cpu,
                ours_value("generate cpu") / pages)
            if before:
                b = wall(2)
                before_open = statistics.median(printed(r[2], "open cpu") or 0.0 for r in results[2]) / pages
                line += "  %10.1f  %8.2f  %8.2f  %10.1f  %12.4f" % (b * 1e3, b / o, h / b, cpu(2) * 1e3, before_open)
            if headless:
                n = wall(len(runs) - 1)
                line += "  %11.1f  %15.2f" % (n * 1e3, h / n)
            print(line, "  load average %.1f" % os.getloadavg()[0], flush=True)
    # ms of CPU per page of the open at each size, over that of the first size
    for pages, value in per_page[1:]:
        print("open cpu per page at %d pages: %.2fx that at %d pages" % (pages, value / per_page[0][1], per_page[0][0]))


if __name__ == "__main__":
    main()
