"""Reading of gettext .po and .pot files: the entries with their texts and flags."""
import ast
import re


class Entry:
    def __init__(self):
        self.msgctxt = None  # the message context; "unit" for the catalogue's names
        self.msgid = None
        self.msgid_plural = None
        self.msgstr = {}  # index -> text; 0 alone for a singular entry
        self.flags = set()
        self.obsolete = False

    @property
    def key(self):
        return (self.msgid, self.msgid_plural, self.msgctxt)


def read(path):
    """The entries of the file, the header (msgid "") first."""
    entries, entry, field = [], Entry(), None

    def finish():
        nonlocal entry
        if entry.msgid is not None:
            entries.append(entry)
        entry = Entry()

    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith("#~"):
            entry.obsolete = True
            line = line[2:].lstrip()
        if not line.strip():
            finish()
            field = None
            continue
        if line.startswith("#,"):
            entry.flags.update(f.strip() for f in line[2:].split(","))
            continue
        if line.startswith("#"):
            continue
        match = re.match(r'^(msgid_plural|msgid|msgstr(?:\[(\d+)\])?|msgctxt)\s+(".*")$', line)
        if match:
            if match.group(1) in ("msgid", "msgctxt") and entry.msgid is not None:
                finish()
            field = (match.group(1), int(match.group(2) or 0))
            text = ast.literal_eval(match.group(3))
            if field[0] == "msgctxt":
                entry.msgctxt = text
            elif field[0] == "msgid":
                entry.msgid = text
            elif field[0] == "msgid_plural":
                entry.msgid_plural = text
            elif field[0].startswith("msgstr"):
                entry.msgstr[field[1]] = text
            continue
        if line.startswith('"') and field is not None:
            text = ast.literal_eval(line)
            if field[0] == "msgctxt":
                entry.msgctxt += text
            elif field[0] == "msgid":
                entry.msgid += text
            elif field[0] == "msgid_plural":
                entry.msgid_plural += text
            elif field[0].startswith("msgstr"):
                entry.msgstr[field[1]] += text
            continue
        raise ValueError(f"{path}: cannot read the line {line!r}")
    finish()
    return entries


# The printf conversions of a text, in order ("%%" is none).
CONVERSION = re.compile(r"%(?:%|[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|L|z|j|t)?[diouxXeEfgGcsp])")


def conversions(text):
    return [c for c in CONVERSION.findall(text) if c != "%%"]


def quote(text):
    """The text as a .po string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'
