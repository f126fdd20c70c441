#!/usr/bin/env bash
# Serves the web build's site (make web-serve): on this machine at http://localhost:PORT/, and
# to a phone on the same network at this machine's addresses, each large file as its gzip copy
# (tools/web/serve.py). Offline play, the home-screen install and keeping a second tab off the
# saves need a secure page, which a browser grants to localhost only; from another device the
# game plays and keeps progress, without those three.
# Usage: tools/web/serve.sh SITE_DIR [PORT]
set -euo pipefail
site="${1:?usage: serve.sh SITE_DIR [PORT]}"
port="${2:-8080}"
[ -f "$site/index.html" ] || { echo "serve: $site has no index.html: run make web" >&2; exit 1; }
echo "Serving $site"
echo "  on this machine:     http://localhost:$port/"
for address in $(hostname -I 2>/dev/null); do
  case "$address" in
    *:*) ;;
    *) echo "  on the same network: http://$address:$port/" ;;
  esac
done
echo "Stop with Ctrl+C."
exec python3 "$(dirname "$0")/serve.py" "$site" "$port"
