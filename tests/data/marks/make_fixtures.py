#!/usr/bin/python3
# Writes the filled mark sheet that tst_markscli imports. Run once from this folder after a
# change
#   /usr/bin/python3 make_fixtures.py
# and commit the file; the tests never run it. Needs python3-openpyxl (Debian package).
#
#   filled-4A-01.xlsx  the fill-in sheet of class 4A, test UJIAN1, subject 01 as a teacher
#                      sends it back, written by openpyxl and then changed part by part:
#                      the header texts, the titles, the names and the birth-certificate
#                      numbers become shared strings (openpyxl writes inline strings only);
#                      the marks typed as text ("072", "T") stay inline strings; one mark is
#                      a number written 85.0 (openpyxl writes 85); one mark cell is left out;
#                      a second sheet follows, which the import does not read.
import os
import re
import zipfile
from xml.sax.saxutils import escape

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "filled-4A-01.xlsx"

HEADER = [
    ("Sekolah", "SK UJIAN"),
    ("Ujian", "UJIAN1"),
    ("Kelas", "4A"),
    ("Mata Pelajaran", "01 - BAHASA MELAYU"),
]
TITLES = ["ID", "Nama Murid", "No Sijil Lahir", "Markah"]
# ID, name as the teacher left it, birth certificate, mark (None: the cell is left out).
LINES = [
    (104, "KAVITHA A/P MURUGAN", "BQ 104104", 85.0),
    (102, "MUHAMMAD HAZIQ BIN ROSLAN", "BQ 102102", "072"),
    (105, "NUR IMAN BINTI ZAKARIA", "BQ 105105", "T"),
    (101, "SITI AISYAH BINTI AHMAD", "BQ 101101", 100),
    (103, "Tan Wei Ming", "BQ 103103", None),
]
INLINE_MARKS = {"072", "T"}


def write_openpyxl(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Markah"
    row = 1
    for label, value in HEADER:
        ws.cell(row=row, column=1, value=label)
        ws.cell(row=row, column=2, value=value)
        row += 1
    row += 1  # an empty row before the titles
    for c, title in enumerate(TITLES, start=1):
        ws.cell(row=row, column=c, value=title)
    for pupil, name, sijil, mark in LINES:
        row += 1
        ws.cell(row=row, column=1, value=pupil)
        ws.cell(row=row, column=2, value=name)
        ws.cell(row=row, column=3, value=sijil)
        if mark is not None:
            ws.cell(row=row, column=4, value=mark)
    notes = wb.create_sheet("Catatan")
    notes["A1"] = "ID"
    notes["B1"] = "Nama Murid"
    notes["D1"] = "Markah"
    notes["A2"] = 999
    notes["D2"] = "bukan helaian markah"
    wb.save(path)


def to_shared_strings(path):
    with zipfile.ZipFile(path) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    sheet = parts["xl/worksheets/sheet1.xml"].decode("utf-8")
    shared = []

    def share(m):
        ref, text = m.group(1), m.group(2)
        if text in INLINE_MARKS:
            return m.group(0)
        if text not in shared:
            shared.append(text)
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref, shared.index(text))

    sheet = re.sub(r'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t>([^<]*)</t></is></c>', share, sheet)
    # The mark 85 as some programs write a whole number kept as a double.
    sheet, n = re.subn(r'(<c r="D7" t="n"><v>)85(</v></c>)', r"\g<1>85.0\g<2>", sheet)
    assert n == 1, "the number cell D7 was not found"
    assert sheet.count('t="inlineStr"') == len(INLINE_MARKS)
    parts["xl/worksheets/sheet1.xml"] = sheet.encode("utf-8")
    sst = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
           'count="%d" uniqueCount="%d">' % (len(shared), len(shared)) +
           "".join("<si><t>%s</t></si>" % escape(t) for t in shared) + "</sst>")
    parts["xl/sharedStrings.xml"] = sst.encode("utf-8")
    types = parts["[Content_Types].xml"].decode("utf-8")
    types = types.replace(
        "</Types>",
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
        'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    parts["[Content_Types].xml"] = types.encode("utf-8")
    rels = parts["xl/_rels/workbook.xml.rels"].decode("utf-8")
    rels = rels.replace(
        "</Relationships>",
        '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/sharedStrings" Target="sharedStrings.xml" Id="rIdShared"/>'
        "</Relationships>")
    parts["xl/_rels/workbook.xml.rels"] = rels.encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


if __name__ == "__main__":
    target = os.path.join(HERE, NAME)
    write_openpyxl(target)
    to_shared_strings(target)
