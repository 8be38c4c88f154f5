#!/usr/bin/env bash
# Prints every report of the sample school to PDF and turns each into text, so that two
# builds can be compared report by report (scripts/compare-report-texts.sh).
#
#   scripts/report-texts.sh BUILD_DIR OUT_DIR [--pupils N] [--seed N] [--keep-pdf] [--pictures]
#
# BUILD_DIR holds markora-cli; OUT_DIR is made (it must not exist yet, or be empty). In it:
#   NN-<report>.txt    one file per PDF, from `pdftotext -layout`
#   index.txt          one line per command: its exit status, pages, and the messages it gave
#   pdf/               the PDFs themselves, with --keep-pdf
#   NN-<report>.gambar.txt  with --pictures: a checksum of each page drawn at 40 dpi in grey,
#                      so that what the text does not hold (the bars of a chart, lines,
#                      frames, the logo) is compared too
#
# The school is made on the embedded database with `markora-cli demo --seed` (default seed
# 20260101, about 30 pupils a class unless --pupils), so the same build gives the same school.
# What would differ from run to run is pinned:
#   - the clock: every command runs under faketime (Debian package faketime) at a fixed
#     time, one minute later for each command, so the printed date, the times of the mark
#     trail and the processing times are the same in every run, and their order is kept;
#     the monotonic clock is left alone (timeouts and progress keep working);
#   - time zone, locale and the platform plugin: TZ=UTC, LC_ALL=C.UTF-8, offscreen;
#   - the workstation's name that the mark trail records: where the script may make its own
#     host name (unshare -u, as root) it runs as "stesen1"; elsewhere the machine's name
#     stands, and texts from two machines differ in the mark history;
#   - the temporary folder's name: messages are written with it replaced by "<tmp>".
# KEEP_WORK=1 keeps the temporary folder (database, config.ini, sheets) for a look afterwards.
set -euo pipefail

if [[ -z ${REPORT_TEXTS_HOST:-} ]] && unshare -u true 2>/dev/null; then
    exec env REPORT_TEXTS_HOST=1 unshare -u bash "$0" "$@"
fi
if [[ -n ${REPORT_TEXTS_HOST:-} ]]; then
    hostname stesen1
fi

usage() {
    echo "Penggunaan: $0 BUILD_DIR OUT_DIR [--pupils N] [--seed N] [--keep-pdf] [--pictures]" >&2
    exit 2
}
[[ $# -ge 2 ]] || usage
build=$(cd "$1" && pwd)
out=$2
shift 2
pupils=""
seed=20260101
keep_pdf=0
pictures=0
while [[ $# -gt 0 ]]; do
    case $1 in
    --pupils) [[ $# -ge 2 ]] || usage; pupils=$2; shift 2 ;;
    --seed) [[ $# -ge 2 ]] || usage; seed=$2; shift 2 ;;
    --keep-pdf) keep_pdf=1; shift ;;
    --pictures) pictures=1; shift ;;
    *) usage ;;
    esac
done

cli=$build/markora-cli
[[ -x $cli ]] || { echo "Tiada $cli." >&2; exit 1; }
for tool in faketime pdftotext pdfinfo pdftoppm; do
    command -v "$tool" >/dev/null || { echo "Perlu $tool (scripts/packages.txt)." >&2; exit 1; }
done
# Without a seed the school is different every time: refuse a build that does not take one.
help_text=$("$cli" help 2>/dev/null || true)
if ! grep -q -- 'demo .*--seed' <<<"$help_text"; then
    echo "$cli tidak menerima demo --seed: sekolah contoh tidak dapat diulang." >&2
    exit 1
fi
if [[ -e $out ]] && [[ -n $(ls -A "$out") ]]; then
    echo "$out sudah ada dan tidak kosong." >&2
    exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
trap '[[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
mkdir -p "$work/pdf"
cat >"$work/config.ini" <<EOF
[Database]
Engine=embedded
File=$work/markora.db

[Sekolah]
Nama=SEKOLAH KEBANGSAAN TAMAN CONTOH
EOF

export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
export FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_NO_CACHE=1
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
password='Rahsia12'
step=0

# cli ARGS...: one command as the Administrator at the next minute of the fixed day; its exit
# status in $status, its messages (temporary folder replaced) in $messages.
cli() {
    local when
    when=$(date -u -d "2027-01-04 08:00:00 UTC + $step minutes" '+%Y-%m-%d %H:%M:%S')
    step=$((step + 1))
    status=0
    printf '%s\n' "$password" |
        faketime -f "$when" "$cli" --config "$work/config.ini" "$@" \
            >"$work/stdout" 2>"$work/stderr" || status=$?
    messages=$(cat "$work/stdout" "$work/stderr" | sed "s#$work#<tmp>#g" | tr '\n' ' ')
}

must() {
    cli "$@"
    if [[ $status -ne 0 ]]; then
        echo "markora-cli $* gagal ($status): $messages" >&2
        exit 1
    fi
}

must init --admin-login pengetua --admin-name "PENTADBIR CONTOH"
demo_args=(--login pengetua --yes demo --seed "$seed")
[[ -n $pupils ]] && demo_args+=(--pupils "$pupils")
must "${demo_args[@]}"

# The classes of each test, from its results as the results command writes them.
classes_of() {
    must --login pengetua --stale-ok results "$1" --output "$work/results-$1.csv"
    python3 - "$work/results-$1.csv" <<'PY'
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
col = [c.lower() for c in rows[0]].index('kelas')
print(','.join(sorted({r[col] for r in rows[1:] if len(r) > col and r[col]})))
PY
}

# A trail for the mark history: three marks of one class and subject changed through a
# marks sheet, then the results processed again.
first_class=$(classes_of PPT2026 | cut -d, -f1)
must --login pengetua --yes marks-sheet PPT2026 --class "$first_class" --subject 01 \
    --output "$work/marks.csv"
python3 - "$work/marks.csv" <<'PY'
import csv, sys
path = sys.argv[1]
with open(path, newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
# The sheet's heading lines, then the table under its row of column names.
head = next(i for i, r in enumerate(rows) if 'Markah' in r)
mark = rows[head].index('Markah')
changed = 0
for r in rows[head + 1:]:
    if changed < 3 and len(r) > mark and r[mark].isdigit():
        r[mark] = str(100 - int(r[mark]) // 2)
        changed += 1
with open(path, 'w', newline='', encoding='utf-8') as f:
    csv.writer(f).writerows(rows)
PY
must --login pengetua --yes import-marks PPT2026 --class "$first_class" --subject 01 \
    "$work/marks.csv"
must --login pengetua process PPT2026

: >"$out/index.txt"
n=0
# report NAME ARGS...: one command that writes $work/pdf/NAME.pdf (or NAME-KOD.pdf, one per
# subject); its line in index.txt, and one text per PDF it wrote.
report() {
    local name=$1
    shift
    n=$((n + 1))
    local base
    base=$(printf '%02d-%s' "$n" "$name")
    cli --login pengetua "$@" --output "$work/pdf/$base.pdf"
    local pdfs=() f pages total=0
    for f in "$work/pdf/$base.pdf" "$work/pdf/$base"-*.pdf; do
        [[ -f $f ]] && pdfs+=("$f")
    done
    for f in "${pdfs[@]}"; do
        pages=$(pdfinfo "$f" | awk '/^Pages:/ {print $2}')
        total=$((total + pages))
        pdftotext -layout "$f" "$out/$(basename "$f" .pdf).txt"
        if [[ $pictures -eq 1 ]]; then
            rm -rf "$work/pages" && mkdir "$work/pages"
            pdftoppm -r 40 -gray "$f" "$work/pages/p"
            (cd "$work/pages" && md5sum -- *) >"$out/$(basename "$f" .pdf).gambar.txt"
        fi
    done
    printf '%s\tstatus %d\t%d pdf\t%d pages\t%s\n' "$base" "$status" "${#pdfs[@]}" "$total" \
        "$messages" >>"$out/index.txt"
}

classes_level1=$(classes_of PPT2026)
classes_level2=$(classes_of UPSR2026)
all_classes=$(printf '%s,%s' "$classes_level1" "$classes_level2" | tr ',' '\n' | sort -u |
    paste -sd,)

# The class administration prints, on every class of the tests.
report borangmarkah report acPrintMarkSheet --classes "$all_classes"
report borangmarkah-jantina report acPrintMarkSheet --classes "$all_classes" --sort "Jantina (L dahulu),Nama"
report labelmeja report acPrintTableSlips --classes "$all_classes" \
    --exam-name "PEPERIKSAAN PERTENGAHAN TAHUN 2026"
report sampulalamatwaris report acPrintEnvelopes --classes "$all_classes"

# Every report on a test, for the school's test and for the real examination.
for test in PPT2026 UPSR2026; do
    if [[ $test == PPT2026 ]]; then classes=$classes_level1; else classes=$classes_level2; fi
    on=(--test "$test" --classes "$classes")
    # The real examination has no total, percentage or positions to add to the lists.
    if [[ $test == PPT2026 ]]; then columns=Jumlah,Peratus,GP,KedKelas,KedTingkatan; else columns=GP; fi
    report "$test-senarai" report acPrintStudentsSubjects "${on[@]}" --columns "$columns"
    report "$test-analisisgred" report acPrintGradesAnalysis "${on[@]}" --columns "$columns"
    report "$test-slip" report acPrintSlips "${on[@]}"
    report "$test-slipekon" report acPrintSlipEcon "${on[@]}"
    report "$test-anampel" report acPrintSubjects "${on[@]}"
    # Mean marks and best pupils are reports on marks: school tests only.
    [[ $test == PPT2026 ]] && report "$test-anamarkahmpel" report acCetakPrestasiMarkahMPel "${on[@]}"
    report "$test-satumpel" report acCetakAnaSatuMP "${on[@]}"
    [[ $test == PPT2026 ]] && report "$test-terbaikmpel" report acPrintBestStudentMP "${on[@]}" --count 5
    report "$test-taburanbila" report acTaburanBIlA "${on[@]}"
    report "$test-taburanlulus" report acTaburanLulus "${on[@]}"
    report "$test-taburangagal" report acTaburanGagal "${on[@]}"
    report "$test-jantina" report acPrintOverallByGender "${on[@]}"
    report "$test-mpjantina" report acPrintSubjectsByGender "${on[@]}"
    report "$test-bilgagalsatu" report acPrintBilGagalSatu "${on[@]}"
    report "$test-senaraigagalsatu" report acPrintSenaraiGagalSatu "${on[@]}"
    report "$test-semakanmarkah" missing-marks "$test" --classes "$classes"
    report "$test-sejarahmarkah" mark-history "$test"
done

if [[ $keep_pdf -eq 1 ]]; then
    mv "$work/pdf" "$out/pdf"
fi
texts=$(find "$out" -maxdepth 1 -name '*.txt' ! -name index.txt ! -name '*.gambar.txt' | wc -l)
pages=$(awk -F'\t' '{split($4, p, " "); s += p[1]} END {print s}' "$out/index.txt")
failed=$(awk -F'\t' '$2 != "status 0" && $2 != "status 3"' "$out/index.txt" | wc -l)
echo "$texts teks laporan, $pages halaman, $failed arahan tidak berjaya: $out"
