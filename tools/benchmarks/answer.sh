#!/usr/bin/env bash
# The window-answer benchmark works on the tree of huge folders, built once from the Linux side.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
trees=${TALLYFOLD_BENCH_TREES:-/tmp/tallyfold-bench}
python3 "$here/tools/benchmarks/bench_tree.py" huge "$trees/huge-tree"
wine64 "$TALLYFOLD_BUILD/mingw/tools/benchmarks/answer_bench.exe" "$(winepath -w "$trees/huge-tree")" "$@"
