#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  0. the set-up check (tools/check-setup.sh: install-deps.sh leaves every program the
#     scripts call) and the layout check (tools/format.sh --check), each a failure;
#  1. the normal build (all programs, tests, benchmarks compiled) and all its tests, offscreen,
#     each case once (its program's shuffled run), a failed case again alone to name it;
#  2. one AddressSanitizer + UndefinedBehaviorSanitizer build (clang) running the non-GUI
#     tests and, at the same time, the libFuzzer targets built beside them, each briefly
#     (one per core at a time); the log shows how many units each ran.
# Build folders live under build/ in the source tree; ccache makes rebuilds fast.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
bash tools/install-deps.sh || exit 1

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tessel-ccache}"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=5G
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
JOBS=$(nproc)
FUZZ_SECONDS="${TESSEL_FUZZ_SECONDS:-10}"
# Every case must run: a skip fails unless the case is on the list in
# tests/support/AllowedSkips.h, and the samples cases get a folder of their own.
export TESSEL_FAIL_ON_SKIP=1
TESSEL_SAMPLES=$(mktemp -d)
export TESSEL_SAMPLES
trap 'rm -rf "$TESSEL_SAMPLES"' EXIT
# Each stage's heading says how long the run has taken so far.
started=$(date +%s)
stage() { echo "== $1 ($(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s in)"; }
passed=0
failed=0
skipped=0
programs=0
failures=()

# Each case runs once per pass: every test program runs whole, in a shuffled order (the
# "program:shuffled" tests), and writes its per-case results as GoogleTest XML. The cases
# are counted from those files; a case that failed there runs again alone (its own
# "program:Suite.Case" test) so that the log names it, and a program that ended before
# writing its results (a crash, a timeout) has all its cases run alone.
run_cases() { # build dir, stage name, extra ctest arguments...
  local dir=$1 stage=$2; shift 2
  local results="$ROOT/$dir/case-results" log="$dir.ctest.log"
  rm -rf "$results"; mkdir -p "$results"
  # a program that did not build has no shuffled run: it must not pass unseen
  local missing
  missing=$(cd "$dir" && ctest -N -R ':NOT_BUILT$' | grep -cE 'Test +#')
  [ "$missing" -gt 0 ] && { failed=$((failed + missing)); failures+=("$stage: $missing test programs not built"); }
  (cd "$dir" && GTEST_OUTPUT="xml:$results/" ctest -j "$JOBS" -L shuffled "$@" --output-on-failure --timeout 300) \
    > "$log" 2>&1
  grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|tests failed' "$log"
  if ! grep -qE '^[0-9]+% tests passed' "$log"; then
    failed=$((failed + 1)); failures+=("$stage: ctest did not run"); return
  fi
  # programs whose whole run failed, and the cases their results name as failed
  local p f s r rerun
  read -r p f s r < <(python3 - "$results" "$log" "$dir.rerun" <<'PY'
import glob, re, sys, xml.etree.ElementTree as ET
results, log, rerun = sys.argv[1:4]
passed = failed = skipped = 0
seen, named, again = set(), set(), []  # result files read, those naming a failed case
for path in sorted(glob.glob(results + "/*.xml")):
    run = path.rsplit("/", 1)[1][:-4]  # the program, ".shardN" after it for a shard's results
    program = re.sub(r"\.shard\d+$", "", run)
    seen.add(run)
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        continue
    for case in root.iter("testcase"):
        name = case.get("classname") + "." + case.get("name")
        if case.find("failure") is not None:
            failed += 1
            named.add(run)
            again.append("^" + re.escape(program + ":" + name) + "$")
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
        else:
            passed += 1
ran, broke = set(), set()  # programs whose shuffled runs ended, those with a run that failed
for line in open(log, errors="replace"):
    m = re.match(r" *\d+/\d+ Test +#\d+: (\S+):shuffled(\.(\d+)of\d+)? ", line)
    if not m:
        continue
    ran.add(m.group(1))
    if not re.search(r"(Failed|Timeout|Exception|Not Run)", line):
        continue
    broke.add(m.group(1))
    run = m.group(1) + (".shard%d" % (int(m.group(3)) - 1) if m.group(3) else "")
    if run not in seen or run not in named:
        failed += 1  # ended without naming a failed case: every case alone
        again.append("^" + re.escape(m.group(1) + ":"))
open(rerun, "w").write("\n".join(again))
print(passed, failed, skipped, len(ran - broke))
PY
)
  passed=$((passed + p)); skipped=$((skipped + s))
  programs=$((programs + r))
  [ "$s" -gt 0 ] && echo "$stage: $s cases skipped (allowed in tests/support/AllowedSkips.h)"
  [ "$f" -eq 0 ] && return
  failed=$((failed + f)); failures+=("$stage: $f cases or programs failed")
  echo "== $stage: the failed cases again, each alone"
  : > "$dir.rerun.log" # (this run's reruns only)
  while read -r rerun || [ -n "$rerun" ]; do # the list ends without a line end
    [ -n "$rerun" ] || continue
    (cd "$dir" && ctest -R "$rerun" -LE shuffled "$@" --output-on-failure --timeout 300) 2>&1 \
      | tee -a "$dir.rerun.log" | grep -E 'Test +#|tests passed|tests failed|Failure|Expected|Which is|Value of'
  done < "$dir.rerun"
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Exception)' "$dir.rerun.log" | sed "s/^/$stage: FAILED alone: /"
}

build() { # dir, cmake args...
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$JOBS" 2>&1 | grep -vE '^\[[0-9]+/[0-9]+\] ' ; return "${PIPESTATUS[0]}"
}

# Line tables only (-g1): stack traces keep their files and lines, and the compiler writes
# a third of the debug information. lld links in a fraction of ld.bfd's time.
LINK=()
command -v ld.lld > /dev/null && LINK=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)

# The layout rule: every C++ file as tools/format.sh (the pinned clang-format) lays it out.
# A file laid out otherwise is one failure; the builds still run.
# The set-up check: on a fresh Debian 12, install-deps.sh leaves every program the set-up
# scripts call (tools/check-setup.sh runs it on a made-up machine).
stage "set-up"
if ! bash tools/check-setup.sh; then
  failed=$((failed + 1)); failures+=("set-up: tools/install-deps.sh leaves a program uninstalled (tools/check-setup.sh)")
fi

stage "layout"
if layout=$(bash tools/format.sh --check); then
  echo "every file laid out"
else
  printf '%s\n' "$layout"
  failed=$((failed + 1)); failures+=("layout: files not laid out as tools/format.sh does (tools/format.sh --check)")
fi

mkdir -p build
stage "normal build"
if build build/main -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_WERROR=ON "${LINK[@]}" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"; then
  stage "tests"
  run_cases build/main "tests"
else
  failed=$((failed + 1)); failures+=("normal build failed")
fi

# The libraries carry the fuzzer's coverage (-fsanitize=fuzzer-no-link) and the sanitizers;
# the test programs and the fuzz targets link the same objects. Debug keeps the assertions;
# -O1 keeps the fuzz targets' unit rate near an optimised build's.
stage "sanitizer build (tests and fuzz targets)"
fuzzed=0
if CC=clang CXX=clang++ build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" "${LINK[@]}" -DTESSEL_SANITIZE=ON -DTESSEL_FUZZ=ON -DTESSEL_GUI=OFF -DTESSEL_BENCH=OFF; then
  # The fuzz targets run beside the sanitizer tests (each for its whole slot, however busy
  # the cores): the tests' last programs leave cores idle that the targets fill.
  stage "sanitizer tests and fuzz targets"
  # Each target is one process on one core: as many run at once as there are cores; the
  # results are read in order once all have ended.
  fuzz_one() { # target
    local f=$1 name corpus seeds
    name=$(basename "$f")
    corpus="build/sanitize/corpus-$name"
    mkdir -p "$corpus"
    seeds="$ROOT/fuzz/seeds/${name#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    # A crash, a sanitizer report or a unit slower than 30 s (libFuzzer's exit 70) fails;
    # the unit is kept in build/sanitize/ as an artifact.
    "$f" -max_total_time="$FUZZ_SECONDS" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/sanitize/$name-" "$corpus" $seeds > "build/sanitize/$name.log" 2>&1
    echo $? > "build/sanitize/$name.rc"
  }
  targets=()
  for f in build/sanitize/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] && targets+=("$f")
  done
  (
    for f in "${targets[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
      rm -f "build/sanitize/$(basename "$f").rc"
      fuzz_one "$f" &
    done
    wait
  ) &
  fuzzing=$!
  # What the sanitizers can find that the normal run cannot is in the program's own code:
  # left out are the cases whose time goes to outside programs (the shipped mailers run by
  # php-cli) or to the same paths again (the wizard's every style against every colour row;
  # the other wizard cases run those paths once).
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    GTEST_FILTER="-ShippedMailers.*:WizardChanges.EveryStyleAndColorsInEitherOrderShowEveryHeadingAndGiveOneSite" \
    run_cases build/sanitize "sanitizer tests" -L nongui
  wait "$fuzzing"
  stage "fuzz targets' results"
  for f in "${targets[@]}"; do
    name=$(basename "$f")
    rc=$(cat "build/sanitize/$name.rc" 2>/dev/null || echo "none")
    units=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "build/sanitize/$name.log" | grep -oE '[0-9]+$')
    if [ "$rc" = 0 ]; then
      echo "fuzz $name: ok, ${units:-0} units"
      fuzzed=$((fuzzed + 1))
    else
      reason="exit $rc"
      [ "$rc" = 70 ] && reason="a unit over 30 s"
      echo "fuzz $name: FAILED ($reason after ${units:-0} units); units kept:" build/sanitize/"$name"-*
      tail -n 40 "build/sanitize/$name.log"
      failed=$((failed + 1)); failures+=("fuzz target $name ($reason)")
    fi
  done
else
  failed=$((failed + 1)); failures+=("sanitizer build failed")
fi

stage "end"
for x in "${failures[@]}"; do echo "FAILED: $x"; done
echo "$passed cases passed, $failed failed, $skipped skipped; $programs shuffled program runs passed; $fuzzed fuzz targets ran"
[ "$failed" -eq 0 ]
