#!/usr/bin/env bash
# Times the npm package @bacons/xcode parsing and opening a project file, as a peer for sdkwire's
# editor (see peer_parse.mjs for what is timed).
# The package goes into a temporary folder that is removed afterwards: it is a yardstick,
# never a dependency of sdkwire.
# Usage: bench/peer-parse.sh <project.pbxproj> [<passes>]
#        (prints "peer parse <seconds>" and "peer open <seconds>" per pass)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
file=$1
passes=${2:-3}
command -v node >/dev/null && command -v npm >/dev/null || { echo "peer-parse: node and npm are needed" >&2; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
npm install --prefix "$prefix" --no-audit --no-fund --silent @bacons/xcode >/dev/null
node "$here/peer_parse.mjs" "$prefix" "$file" "$passes"
