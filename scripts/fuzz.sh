#!/usr/bin/env bash
# Fuzzes the RTF reader: the plain-text path (fast) and the whole read-write-read
# cycle, each seeded with the real-world documents and the RTF dictionary.
# Usage: scripts/fuzz.sh [SECONDS] [WORKERS]   (default 600 s, 4 workers on the fast target)
# Needs Debian's clang-14 and libclang-rt-14-dev. Findings go to build-fuzz/findings/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
workers=${2:-4}
cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DDAYHOC_FUZZ=ON -DDAYHOC_BENCH=OFF \
      -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build-fuzz" fuzz_rtf fuzz_rtf_text >/dev/null
work="$here/build-fuzz/findings"
for target in fuzz_rtf_text fuzz_rtf; do
  mkdir -p "$work/$target/corpus"
  cp -n "$here"/tests/core_data/rtf-corpus/* "$here"/tests/core_data/rtf/* "$work/$target/corpus/" 2>/dev/null || true
done
cd "$work/fuzz_rtf_text"
"$here/build-fuzz/fuzz/fuzz_rtf_text" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" \
    -dict="$here/fuzz/rtf.dict" -artifact_prefix="$work/fuzz_rtf_text/" corpus >/dev/null 2>&1 &
cd "$work/fuzz_rtf"
"$here/build-fuzz/fuzz/fuzz_rtf" -max_total_time="$seconds" -dict="$here/fuzz/rtf.dict" \
    -artifact_prefix="$work/fuzz_rtf/" corpus >fuzz-full.log 2>&1 &
wait
# Each worker's last status line gives its executions (#N) and crashes would leave crash-* files.
total=0
for log in "$work"/fuzz_rtf_text/fuzz-*.log "$work"/fuzz_rtf/fuzz-full.log; do
  n=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  echo "$(basename "$(dirname "$log")")/$(basename "$log"): ${n:-0} executions"
  total=$((total + ${n:-0}))
done
echo "total: $total executions; findings: $(ls "$work"/fuzz_rtf_text/crash-* "$work"/fuzz_rtf/crash-* 2>/dev/null | wc -l)"
