#!/usr/bin/env bash
# Makes docs/designer.png, the README's picture: the designer with the Getting Started
# tutorial open, as the start-up test draws it offscreen (the test checks what it shows).
# Run after a build (tools/run.sh or tools/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/main/tests/app/test_app
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
artifacts=$(mktemp -d)
trap 'rm -rf "$artifacts"' EXIT
QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" TESSEL_ARTIFACTS="$artifacts" \
  "$program" --gtest_filter=Startup.ScreenshotOfTheDesignerWithTheTutorialOpen
mkdir -p docs
cp "$artifacts/screenshots/corvane-project.png" docs/designer.png
echo "docs/designer.png written"
