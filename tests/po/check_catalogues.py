"""Checks the message catalogues against the sources: the committed template holds exactly the
texts the sources mark, and every language's file translates each of them (an entry still marked
fuzzy is a text to be translated, which the program shows in English), with the conversions in the order
the program fills them (it fills them in order, so msgfmt's own check, which allows a reordering,
is not enough) and the blanks and line feeds at both ends as they are.
Usage: check_catalogues.py SOURCE_DIR FRESH_TEMPLATE.pot LANGUAGE..."""
import os
import re
import sys

import po_file


def ends(text):
    match = re.match(r"^(\s*).*?(\s*)$", text, re.S)
    return match.groups()


def check(source_dir, fresh, languages):
    problems = []
    committed_path = os.path.join(source_dir, "po", "scalvane.pot")
    committed = {e.key for e in po_file.read(committed_path) if e.msgid}
    current = {e.key for e in po_file.read(fresh) if e.msgid}
    for key in sorted(current - committed, key=str):
        problems.append(f"scalvane.pot lacks {key[0]!r}: run the scalvane_update_po target")
    for key in sorted(committed - current, key=str):
        problems.append(f"scalvane.pot holds {key[0]!r}, which no source marks: run the scalvane_update_po target")
    for language in languages:
        path = os.path.join(source_dir, "po", language + ".po")
        entries = {e.key: e for e in po_file.read(path) if e.msgid and not e.obsolete}
        for key in sorted(current, key=str):
            entry = entries.get(key)
            where = f"{language}.po, {key[0]!r}"
            if entry is None or not any(entry.msgstr.values()):
                problems.append(f"{where}: not translated")
                continue
            if "fuzzy" in entry.flags:
                problems.append(f"{where}: still marked fuzzy, to be translated")
                continue
            sources = [key[0]] if key[1] is None else [key[0], key[1]]
            for index, translation in entry.msgstr.items():
                english = sources[min(index, len(sources) - 1)]
                if not translation:
                    problems.append(f"{where}: form {index} is empty")
                    continue
                if po_file.conversions(translation) != po_file.conversions(english):
                    problems.append(f"{where}: conversions {po_file.conversions(translation)} where the "
                                    f"program fills {po_file.conversions(english)}")
                if ends(translation) != ends(english):
                    problems.append(f"{where}: the blanks at its ends differ from the English text's")
        for key in sorted(set(entries) - current, key=str):
            problems.append(f"{language}.po: {key[0]!r} is no text of the program")
    return problems


if __name__ == "__main__":
    found = check(sys.argv[1], sys.argv[2], sys.argv[3:])
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
