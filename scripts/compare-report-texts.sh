#!/usr/bin/env bash
# Compares two folders made by scripts/report-texts.sh and prints a summary: the texts that are
# the same, those that differ (with their first differing lines), and those found in one
# folder only. Exit status 0 when every text and index.txt are identical, 1 otherwise. The
# pages' checksums (*.gambar.txt, from report-texts.sh --pictures) are compared when both
# folders have them.
#
#   scripts/compare-report-texts.sh BEFORE_DIR AFTER_DIR [LINES]
#
# LINES: how many differing lines to show for each text (default 6).
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "Penggunaan: $0 BEFORE_DIR AFTER_DIR [LINES]" >&2
    exit 2
fi
before=$1
after=$2
lines=${3:-6}
for d in "$before" "$after"; do
    [[ -d $d ]] || { echo "$d bukan folder." >&2; exit 2; }
done

# Both with pictures, or neither is compared.
pattern='*.txt'
exclude=()
for d in "$before" "$after"; do
    if [[ -z $(find "$d" -maxdepth 1 -name '*.gambar.txt' -print -quit) ]]; then
        exclude=(! -name '*.gambar.txt')
    fi
done
if [[ ${#exclude[@]} -gt 0 ]] && [[ -n $(find "$before" "$after" -maxdepth 1 -name '*.gambar.txt' -print -quit) ]]; then
    echo "Gambar halaman tidak dibandingkan: hanya satu folder mempunyainya."
fi

same=0
different=()
only_before=()
only_after=()
while IFS= read -r name; do
    if [[ ! -f $after/$name ]]; then
        only_before+=("$name")
    elif cmp -s "$before/$name" "$after/$name"; then
        same=$((same + 1))
    else
        different+=("$name")
    fi
done < <(cd "$before" && find . -maxdepth 1 -type f -name "$pattern" "${exclude[@]}" -printf '%f\n' | sort)
while IFS= read -r name; do
    [[ -f $before/$name ]] || only_after+=("$name")
done < <(cd "$after" && find . -maxdepth 1 -type f -name "$pattern" "${exclude[@]}" -printf '%f\n' | sort)

echo "Sama: $same; berbeza: ${#different[@]}; hanya dalam $before: ${#only_before[@]}; hanya dalam $after: ${#only_after[@]}"
for name in "${only_before[@]}"; do echo "  hanya dalam $before: $name"; done
for name in "${only_after[@]}"; do echo "  hanya dalam $after: $name"; done
for name in "${different[@]}"; do
    first=$(cmp "$before/$name" "$after/$name" 2>/dev/null | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
    echo "== $name berbeza (baris pertama yang berbeza: ${first:-?})"
    diff -u "$before/$name" "$after/$name" | sed -n '3,$p' | grep -E '^[-+]' | head -n "$lines" |
        sed 's/^/    /' || true
done
[[ ${#different[@]} -eq 0 && ${#only_before[@]} -eq 0 && ${#only_after[@]} -eq 0 ]]
