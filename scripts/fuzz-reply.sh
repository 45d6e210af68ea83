#!/usr/bin/env bash
# Builds the fuzz target of the service client's reply path (clang, libFuzzer, address and undefined
# behaviour sanitizers) and runs it for a few seconds. Usage: scripts/fuzz-reply.sh [seconds]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-10}
"$top/scripts/ensure-packages.sh"
build="$top/build/fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUORVANE_SANITIZE=address,undefined,fuzzer-no-link -DQUORVANE_FUZZ=ON >/dev/null
cmake --build "$build" --target service_reply_fuzzer -j "$(nproc)"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$top/service/fuzz/corpus/"* "$corpus/"
"$build/service/fuzz/service_reply_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -dict="$top/service/fuzz/reply.dict" "$corpus"
