#!/usr/bin/env bash
# The long run of the kill harness: a writer killed with SIGKILL at random moments,
# the database checked after every kill (whole, every confirmed write present, no
# orphan rows). Usage: scripts/kill-harness.sh [TRIALS] (default 1000); needs a build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
trials=${1:-1000}
cmake --build "$here/build" --target browser_tst_killharness browser_kill_writer >/dev/null
DAYHOC_KILL_TRIALS=$trials QT_QPA_PLATFORM=offscreen "$here/build/tests/browser_tst_killharness" -maxwarnings 0
