"""Writes the names of the built-in and the shipped catalogue as a .pot fragment, for the template:
every category, heading, unit and constant name once, in the message context "unit", so that a
name that is also a text of the window ("Area") is translated apart from it. The names are cut
from the catalogue texts as the loader cuts them; the built-in texts are read from
resources/catalogue/built_in_catalogue.cpp, the shipped ones from resources/catalogue/Scalvane.Dat.
Usage: catalogue_names.py SOURCE_DIR OUTPUT.pot"""
import ast
import os
import re
import sys

CONTEXT = "unit"
BUILT_IN = "resources/catalogue/built_in_catalogue.cpp"
SHIPPED = "resources/catalogue/Scalvane.Dat"


def built_in_texts(source_dir):
    code = open(os.path.join(source_dir, BUILT_IN), encoding="utf-8").read()
    return [ast.literal_eval(m.group(1))
            for m in re.finditer(r'\{FIRST_CATEGORY_ID(?: \+ \d+)?, ("(?:[^"\\]|\\.)*")\}', code)]


def shipped_texts(source_dir):
    # A line that begins with a kind digit and ";" begins a category; any other continues it.
    texts = []
    for line in open(os.path.join(source_dir, SHIPPED), encoding="utf-8").read().splitlines():
        if re.match(r"^[123];", line) or not texts:
            texts.append(line)
        else:
            texts[-1] += line
    return texts


def names(text):
    """(name, what it names) of one category text, in catalogue order."""
    kind, rest = text[0], text[2:]
    category, _, body = rest.partition(";")
    found = [(category, "a category")]
    entries = body.split(";")
    if entries and entries[-1] == "":
        entries.pop()
    for entry in entries:
        if "=" not in entry:
            found.append((entry.strip(), f"a heading of {category}"))
            continue
        name = entry.split("=", 1)[0].strip()
        if kind != "1" and name.startswith("*"):
            name = name[1:].strip()
        found.append((name, f"a {'constant' if kind == '1' else 'unit'} of {category}"))
    return found


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(source_dir, output):
    seen = {}
    for where, texts in ((BUILT_IN, built_in_texts(source_dir)), (SHIPPED, shipped_texts(source_dir))):
        for text in texts:
            for name, what in names(text):
                if name and name not in seen:
                    seen[name] = (where, what)
    lines = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for name, (where, what) in seen.items():
        lines += [f"#. TRANSLATORS: {what} in the unit catalogue; a symbol stays as it is. Other names "
                  "the language has for it (a plural) may follow, each after a |",
                  f"#: {where}", f"msgctxt {quote(CONTEXT)}", f"msgid {quote(name)}", 'msgstr ""', ""]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
