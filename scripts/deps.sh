#!/usr/bin/env bash
# Installs the Debian 12 packages listed in scripts/packages.txt that are not installed yet.
# When everything is there it only asks dpkg and returns at once: no network, no root needed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list="$here/packages.txt"

# The wanted packages: packages.txt without comments and blank lines.
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')
if ((${#wanted[@]} == 0)); then
    echo "deps: senarai pakej kosong: $list" >&2
    exit 1
fi

# Ask dpkg once for all of them. A package dpkg has never heard of prints nothing on stdout
# (and an error on stderr, which is expected here), so it stays out of "installed".
declare -A installed=()
while read -r name status; do
    [[ $status == installed ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)

missing=()
for p in "${wanted[@]}"; do
    [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    echo "deps: semua pakej sudah dipasang."
    exit 0
fi

echo "deps: memasang ${#missing[@]} pakej: ${missing[*]}"

# Root installs directly; anyone else goes through sudo.
as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "deps: perlu akses root (sudo tiada). Jalankan skrip ini sebagai root." >&2
        exit 1
    fi
    as_root=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
echo "deps: siap."
