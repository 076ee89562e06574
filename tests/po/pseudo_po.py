"""Writes the pseudo-language catalogue: every text of the template wrapped in "[!" and "!]", its
blanks and line feeds at both ends kept outside, its conversions kept inside, so that a walk of
the programs' output can tell a text that went through the translation layer from one that did
not.
Usage: pseudo_po.py TEMPLATE.pot OUTPUT.po"""
import re
import sys

import po_file

OPEN, CLOSE = "[!", "!]"


def wrap(text):
    match = re.match(r"^(\s*)(.*?)(\s*)$", text, re.S)
    lead, body, tail = match.groups()
    return lead + OPEN + body + CLOSE + tail if body else text


def main(template, output):
    header = ["Project-Id-Version: Scalvane", "PO-Revision-Date: 2026-01-01 00:00+0000",
              "Last-Translator: the tests", "Language-Team: none", "Language: qps", "MIME-Version: 1.0",
              "Content-Type: text/plain; charset=UTF-8", "Content-Transfer-Encoding: 8bit",
              "Plural-Forms: nplurals=2; plural=(n != 1);"]
    lines = ['msgid ""', 'msgstr ""'] + ['"' + field + '\\n"' for field in header] + [""]
    for entry in po_file.read(template):
        if not entry.msgid:
            continue
        if "c-format" in entry.flags:
            lines.append("#, c-format")
        if entry.msgctxt is not None:
            lines.append("msgctxt " + po_file.quote(entry.msgctxt))
        lines.append("msgid " + po_file.quote(entry.msgid))
        if entry.msgid_plural is None:
            lines.append("msgstr " + po_file.quote(wrap(entry.msgid)))
        else:
            lines.append("msgid_plural " + po_file.quote(entry.msgid_plural))
            lines.append("msgstr[0] " + po_file.quote(wrap(entry.msgid)))
            lines.append("msgstr[1] " + po_file.quote(wrap(entry.msgid_plural)))
        lines.append("")
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
