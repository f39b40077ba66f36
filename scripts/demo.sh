#!/usr/bin/env bash
# Brings a demo game folder up to date from a local demo update host.
set -euo pipefail
echo "demo: the launcher cannot synchronise a folder yet" >&2
exit 1
