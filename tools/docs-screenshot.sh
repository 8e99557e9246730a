#!/usr/bin/env bash
# Makes docs/designer.png, the README's picture: the designer with the Getting Started
# tutorial open, as the start-up test draws it offscreen (the test checks what it shows).
# Run after a build (tools/run.sh or tools/test.sh); it builds the test program it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/main/tests/app/test_app
# tools/run.sh builds the programs only: the test program is built here in its tree.
if [ ! -x "$program" ]; then
  if [ -f build/main/build.ninja ]; then
    CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tessel-ccache}" cmake --build build/main -j "$(nproc)" --target test_app
  else
    echo "No build yet: run bash tools/run.sh or bash tools/test.sh first, then this again." >&2
    exit 1
  fi
fi
artifacts=$(mktemp -d)
trap 'rm -rf "$artifacts"' EXIT
QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" TESSEL_ARTIFACTS="$artifacts" \
  "$program" --gtest_filter=Startup.ScreenshotOfTheDesignerWithTheTutorialOpen
mkdir -p docs
cp "$artifacts/screenshots/corvane-project.png" docs/designer.png
echo "docs/designer.png written"
