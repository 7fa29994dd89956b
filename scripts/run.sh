#!/usr/bin/env bash
# Sets up, builds and starts dayhoc from its program folder on the demo database.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
exec "$here/build/program/dayhoc"
