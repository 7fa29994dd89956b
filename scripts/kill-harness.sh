#!/usr/bin/env bash
# The long run of the kill harness: a writer killed with SIGKILL at random moments,
# the database checked after every kill (whole, every confirmed write present, no
# orphan rows). Usage: scripts/kill-harness.sh [TRIALS] (default 1000); needs a build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
trials=${1:-1000}
cmake --build "$here/build" --target browser_tst_killharness browser_kill_writer >/dev/null
# a long series outlasts the test library's five-minute limit for one test function
DAYHOC_KILL_TRIALS=$trials QTEST_FUNCTION_TIMEOUT=86400000 QT_QPA_PLATFORM=offscreen "$here/build/tests/browser_tst_killharness" -maxwarnings 0
