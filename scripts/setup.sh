#!/usr/bin/env bash
# Installs what building and testing need and a fresh machine may lack
# (Debian packages; run as root). Installs nothing that is already there.
set -euo pipefail

needed=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pkg in cmake g++ ninja-build libgtest-dev libgmock-dev python3-dbfread python3-dbf; do
  have "$pkg" || needed+=("$pkg")
done

if ((${#needed[@]})); then
  echo "installing: ${needed[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${needed[@]}" >/dev/null
fi
