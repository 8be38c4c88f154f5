#!/usr/bin/python3
# Writes the workbooks that tst_sheets reads. Run once from this folder after a change
#   /usr/bin/python3 make_fixtures.py
# and commit the files; the tests never run it. Needs python3-openpyxl and python3-xlwt
# (Debian packages).
#
#   marks.xlsx       openpyxl (which writes its texts as inline strings): numbers, a
#                    boolean, gaps of empty rows and cells, two sheets
#   handmade.xlsx    written part by part: shared strings with rich-text and phonetic runs,
#                    inline strings (plain and rich), a number written 85.0, rows and cells
#                    without references, a formula's cached number and text, an error value
#   marks.xls        xlwt (Excel 97-2003): text, whole and decimal numbers, a gap, two sheets
#   hostile/*.xlsx   damaged or hostile workbooks, each to be refused
import os
import zipfile

import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
os.makedirs(os.path.join(HERE, "hostile"), exist_ok=True)


def marks_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Markah"
    ws["A1"] = "Nama"
    ws["B1"] = "Markah"
    ws["C1"] = "Lulus"
    ws["A2"] = "Ali bin Abu"
    ws["B2"] = 85.0
    ws["C2"] = True
    ws["A3"] = "Siti Nurhaliza"
    ws["B3"] = 72.5
    ws["C3"] = False
    ws["A4"] = "Chong Wei"
    ws["B4"] = 90
    # rows 5 and 6 left empty; B7 and C7 left empty
    ws["A7"] = "Muthu a/l Rajan"
    ws["D7"] = "tidak hadir"
    ws["A8"] = "Ali bin Abu"  # the same shared string again
    ws["B8"] = 0.1
    ws["C8"] = 120304105678
    ws["D8"] = -3.25
    ws2 = wb.create_sheet("Murid")
    ws2["A1"] = "Kelas"
    ws2["B1"] = "4 Bestari"
    wb.save(os.path.join(HERE, "marks.xlsx"))


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
</Types>"""

PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets>
</workbook>"""

WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>
</Relationships>"""

SHARED = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>Nama</t></si>
<si><r><rPr><b/></rPr><t xml:space="preserve">Nur </t></r><r><t>Aisyah</t></r><rPh sb="0" eb="3"><t>PHONETIC</t></rPh><phoneticPr fontId="0"/></si>
<si><t>Tan &amp; Lim &lt;5&gt;</t></si>
</sst>"""


def sheet(rows_xml):
    return ("""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData>""" + rows_xml + """</sheetData>
</worksheet>""")


HANDMADE_ROWS = (
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Markah</t></is></c></row>'
    '<row r="2"><c r="A2" t="s"><v>1</v></c>'
    '<c r="B2" t="inlineStr"><is><r><t>Sem</t></r><r><rPr><i/></rPr><t>bilan</t></r></is></c>'
    '<c r="C2"><v>85.0</v></c><c r="D2" t="str"><f>A2&amp;""</f><v>Nur Aisyah</v></c>'
    '<c r="E2" t="e"><v>#DIV/0!</v></c><c r="F2" s="1"/><c r="G2"><f>1+1</f><v>2</v></c></row>'
    # no row or cell references: the row after row 2, cells from column A
    '<row><c t="s"><v>2</v></c><c><v>1.5E-3</v></c></row>'
)


def write_package(name, parts):
    with zipfile.ZipFile(os.path.join(HERE, name), "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts:
            z.writestr(part, text)


def handmade_parts(sheet_xml, shared=SHARED):
    return [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", PACKAGE_RELS),
        ("xl/workbook.xml", WORKBOOK),
        ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
        ("xl/sharedStrings.xml", shared),
        ("xl/worksheets/sheet1.xml", sheet_xml),
    ]


def handmade_xlsx():
    write_package("handmade.xlsx", handmade_parts(sheet(HANDMADE_ROWS)))


def hostile_xlsx():
    full = sheet(HANDMADE_ROWS)
    # the sheet's XML stops in the middle of a cell
    cut = full[: full.index("<c r=\"D2\"") + 14]
    write_package("hostile/cut_short.xlsx", handmade_parts(cut))
    # a cell refers to shared string 99 of 3
    write_package("hostile/shared_index.xlsx",
                  handmade_parts(sheet('<row r="1"><c r="A1" t="s"><v>99</v></c></row>')))
    # entity expansion declared in a DTD
    laughs = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE worksheet [
<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
]>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&d;&d;&d;&d;</t></is></c></row></sheetData>
</worksheet>"""
    write_package("hostile/entities.xlsx", handmade_parts(laughs))
    # an external entity in the shared strings
    external = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE sst [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&secret;</t></si></sst>"""
    write_package("hostile/external_entity.xlsx",
                  handmade_parts(sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'),
                                 shared=external))
    # a cell in column 10,000 (NTP)
    write_package("hostile/wide.xlsx",
                  handmade_parts(sheet('<row r="1"><c r="A1"><v>1</v></c>'
                                       '<c r="NTP1"><v>2</v></c></row>')))
    # a zip that holds no workbook
    with zipfile.ZipFile(os.path.join(HERE, "hostile/not_workbook.xlsx"), "w",
                         zipfile.ZIP_DEFLATED) as z:
        z.writestr("nota.txt", "Ini bukan buku kerja.\n")
    # a sheet of 3 MiB that packs into a few kilobytes (read with a lowered limit)
    rows = "".join('<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (i, i, i % 10)
                   for i in range(1, 2001))
    padding = " " * (3 * 1024 * 1024)
    write_package("hostile/compressible.xlsx",
                  handmade_parts(sheet(rows + "<!--" + padding + "-->")))


def marks_xls():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Markah")
    ws.write(0, 0, "Nama")
    ws.write(0, 1, "Markah")
    ws.write(1, 0, "Ali bin Abu")
    ws.write(1, 1, 85.0)
    ws.write(2, 0, "Siti Nurhaliza")
    ws.write(2, 1, 72.5)
    ws.write(3, 0, "Chong Wei")
    ws.write(3, 1, 90)
    # rows 5 and 6 left empty, column B of row 7 too
    ws.write(6, 0, "Muthu a/l Rajan")
    ws.write(6, 2, "tidak hadir")
    ws.write(7, 1, 0.1)
    ws.write(7, 2, 120304105678)
    ws2 = wb.add_sheet("Murid")
    ws2.write(0, 0, "Kelas")
    ws2.write(0, 1, "4 Bestari")
    wb.save(os.path.join(HERE, "marks.xls"))


marks_xlsx()
handmade_xlsx()
hostile_xlsx()
marks_xls()
