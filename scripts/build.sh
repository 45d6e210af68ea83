#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset (default: debug).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-debug}
"$top/scripts/ensure-packages.sh"
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
