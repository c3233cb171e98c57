#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
set -e
need=""
for pkg in g++ cmake make libgmp-dev libgtest-dev gzip; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    need="$need $pkg"
  fi
done
[ -n "$need" ] || exit 0
echo "installing:$need" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q $need
