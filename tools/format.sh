#!/bin/sh
# Lays out the C++ sources with the root's .clang-format: the files given, or every tracked
# .cpp and .h of the tree. With --check nothing is written; the files that would change are
# listed and the exit status is 1 when there are any.
# The version is pinned: another clang-format lays out the same file differently, so the
# check would fail or pass by the machine (tools/install-deps.sh installs this one).
set -eu
cd "$(dirname "$0")/.."
format=clang-format-14
if ! command -v "$format" > /dev/null; then
    echo "tools/format.sh: $format is missing (bash tools/install-deps.sh installs it)" >&2
    exit 2
fi
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
if [ "$#" -eq 0 ]; then
    set -- $(git ls-files '*.cpp' '*.h')
fi
if [ "$check" -eq 1 ]; then
    # One process for the whole list: a dry run names each place it would change.
    out=$("$format" --style=file --dry-run --Werror --ferror-limit=1 "$@" 2>&1) && exit 0
    files=$(printf '%s\n' "$out" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
    if [ -z "$files" ]; then
        # failed for another reason (a missing file, a bad .clang-format): say why
        printf '%s\n' "$out" >&2
        exit 2
    fi
    printf '%s\n' "$files"
    exit 1
fi
"$format" --style=file -i "$@"
