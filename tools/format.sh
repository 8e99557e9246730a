#!/bin/sh
# Lays out the C++ sources with the root's .clang-format: the files given, or every tracked
# .cpp and .h of the tree. With --check nothing is written; the files that would change are
# listed and the exit status is 1 when there are any.
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
if [ "$#" -eq 0 ]; then
    set -- $(git ls-files '*.cpp' '*.h')
fi
if [ "$check" -eq 1 ]; then
    changed=0
    for file in "$@"; do
        if ! "$format" --style=file "$file" | cmp -s "$file" -; then
            echo "$file"
            changed=1
        fi
    done
    exit "$changed"
fi
"$format" --style=file -i "$@"
