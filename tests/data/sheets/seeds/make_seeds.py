#!/usr/bin/python3
# Writes the seed inputs of the fuzz targets (fuzz/, run by scripts/fuzz.sh). Run once from
# this folder after a change
#   /usr/bin/python3 make_seeds.py
# and commit the files. Standard library only.
#
#   xlsx/*.parts   a workbook's parts separated by the byte 0x1E, in the order fuzz_xlsx
#                  stores them: package relationships, workbook, workbook relationships,
#                  shared strings, first sheet, second sheet
#   text/*         small .csv and .txt files of each delimiter, encoding and quoting
# The workbooks in the folder above (and its hostile/ folder) are seeds as well.
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = b"\x1e"

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOC = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

PACKAGE_RELS = (f'<?xml version="1.0"?><Relationships xmlns="{RELS}">'
                f'<Relationship Id="rId1" Type="{DOC}/officeDocument" '
                f'Target="xl/workbook.xml"/></Relationships>')


def workbook(*names):
    sheets = "".join(f'<sheet name="{n}" sheetId="{i + 1}" r:id="rId{i + 1}"/>'
                     for i, n in enumerate(names))
    return (f'<?xml version="1.0"?><workbook xmlns="{MAIN}" xmlns:r="{DOC}">'
            f'<sheets>{sheets}</sheets></workbook>')


def workbook_rels(sheets, shared=True):
    rels = "".join(f'<Relationship Id="rId{i + 1}" Type="{DOC}/worksheet" '
                   f'Target="worksheets/sheet{i + 1}.xml"/>' for i in range(sheets))
    if shared:
        rels += (f'<Relationship Id="rId9" Type="{DOC}/sharedStrings" '
                 f'Target="/xl/sharedStrings.xml"/>')
    rels += (f'<Relationship Id="rId8" Type="{DOC}/hyperlink" Target="http://x" '
             f'TargetMode="External"/>')
    return f'<?xml version="1.0"?><Relationships xmlns="{RELS}">{rels}</Relationships>'


def shared(*items):
    return f'<?xml version="1.0"?><sst xmlns="{MAIN}">{"".join(items)}</sst>'


def sheet(rows):
    return (f'<?xml version="1.0"?><worksheet xmlns="{MAIN}"><sheetData>{rows}</sheetData>'
            f'</worksheet>')


def parts(*texts):
    return SEP.join(t.encode("utf-8") for t in texts)


XLSX = {
    "basic.parts": parts(
        PACKAGE_RELS, workbook("Markah"), workbook_rels(1),
        shared("<si><t>Nama</t></si>", "<si><t>Ali bin Abu</t></si>"),
        sheet('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Markah'
              '</t></is></c></row><row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><v>85.0</v>'
              '</c><c r="C2" t="b"><v>1</v></c><c r="D2" t="e"><v>#DIV/0!</v></c></row>')),
    "two_sheets.parts": parts(
        PACKAGE_RELS, workbook("Markah", "Murid"), workbook_rels(2, shared=False), "",
        sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>Nama</t></is></c></row>'),
        sheet('<row r="1"><c r="A1" t="str"><f>B1</f><v>4 Bestari</v></c>'
              '<c r="IV3"><v>1e-7</v></c></row>')),
    "no_references.parts": parts(
        PACKAGE_RELS, workbook("Data"), workbook_rels(1),
        shared('<si><r><rPr><b/></rPr><t xml:space="preserve">Nur </t></r><r><t>Aisyah</t>'
               '</r><rPh sb="0" eb="3"><t>X</t></rPh></si>', "<si><t>Tan &amp; Lim</t></si>"),
        sheet('<row><c t="s"><v>0</v></c><c/><c t="s"><v>1</v></c></row><row><c><v>-3.25</v>'
              '</c><c t="n"><v> 12 </v></c><c t="d"><v>2024-01-02</v></c></row>')),
    "doctype.parts": parts(
        PACKAGE_RELS, workbook("Data"), workbook_rels(1),
        '<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY a "aaaa">]><sst xmlns="' + MAIN +
        '"><si><t>&a;</t></si></sst>',
        sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>')),
}

TEXT = {
    "comma.csv": b"Nama,Markah\nAli,85\nSiti,72.5\n",
    "semicolon.csv": b"Nama;Markah;Purata\r\nAli;85,5;90,5\r\n\r\n;;\r\nSiti;72,0;60,5",
    "tab.txt": b"Nama\tKelas\nAbu, Ali\t4 Bestari\n",
    "quotes.csv": b'"Nama","Catatan"\r\n"Ali ""Abu""","baris satu\r\nbaris dua"\r\n"a,b",c\r\n',
    "utf8_bom.csv": b"\xef\xbb\xbfNama,Kelas\nZo\xc3\xab,4 Cerdik\n",
    "utf16le.csv": b"\xff\xfe" + "Nama;Kelas\r\nதமிழ்;5\r\n".encode("utf-16-le"),
    "utf16be.txt": b"\xfe\xff" + "Nama\tதமிழ்\n".encode("utf-16-be"),
    "windows1252.csv": b"Nama,Catatan\nJos\xe9,\x93baik\x94 \x80 5\n",
}


def write(folder, files):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(HERE, folder, name), "wb") as f:
            f.write(data)


write("xlsx", XLSX)
write("text", TEXT)
