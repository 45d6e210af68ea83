#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset (default: debug): every target, or
# only those named after the preset.
#   scripts/build.sh [preset [target...]]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-debug}
shift || true
"$top/scripts/ensure-packages.sh"
cd "$top"
cmake --preset "$preset" >/dev/null
targets=()
[[ $# -gt 0 ]] && targets=(--target "$@")
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
