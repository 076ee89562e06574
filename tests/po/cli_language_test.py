"""scalvane-cli in other languages. Under the pseudo-language every text it writes must come
wrapped in "[!" and "!]" (a text that escapes the translation layer shows bare); under German,
French and Spanish a message is translated while the numbers keep their point, and under each
language whose catalogue is complete the usage and a warning are translated and the usage keeps
its lines under 80 columns; under C nothing is translated, whatever LANGUAGE says.
Usage: cli_language_test.py SCALVANE_CLI BUILD_LOCALE_DIR PSEUDO_TREE PO_DIR"""
import os
import re
import shutil
import subprocess
import sys
import unittest

import po_file

CLI, LOCALE_DIR, PSEUDO_TREE, PO_DIR = sys.argv[1:5]
del sys.argv[1:5]

# Invocations that make the command line write its messages, one row each: a name, the
# arguments after "--no-data-file".
PSEUDO_ROWS = [
    ("syntax_error_and_box", ["eval", "--no-constants", "-e", "2*"]),
    ("undefined_function", ["eval", "--no-constants", "-e", "foo(1)"]),
    ("operator_out_of_range", ["eval", "--no-constants", "-e", "1e200*1e200"]),
    ("function_out_of_range", ["eval", "--no-constants", "-e", "cosh(1000)"]),
    ("index_out_of_range", ["eval", "--no-constants", "-e", "x(32) = 1"]),
    ("bad_syntax_on_stdout", ["eval", "--no-constants", "-e", "=x(3"]),
    ("repeated_diagnostic", ["eval", "--no-constants", "-e", "cosh(1000)+cosh(1000)+cosh(1000)"]),
    ("usage", ["--help"]),
    ("usage_without_a_command", []),
    ("eval_usage", ["eval", "--help"]),
    ("convert_usage", ["convert", "--help"]),
    ("find_usage", ["find", "--help"]),
    ("list_usage", ["list", "--help"]),
    ("calc_usage", ["calc", "--help"]),
    ("data_file_usage", ["data-file", "--help"]),
    ("unknown_command", ["frob"]),
    ("digits_not_a_number", ["--digits", "x", "eval", "-e", "1"]),
    ("digits_without_a_number", ["--digits"]),
    ("data_file_without_a_path", ["--data-file"]),
    ("eval_unknown_option", ["eval", "--frob"]),
    ("eval_without_a_script", ["eval"]),
    ("eval_e_without_a_text", ["eval", "-e"]),
    ("eval_script_is_a_folder", ["eval", "/"]),
    ("interactive_strict_and_not", ["eval", "-i", "--strict", "--no-strict"]),
    ("interactive_with_a_script", ["eval", "-i", "-e", "1"]),
    ("strict_warnings", ["eval", "--strict", "--no-constants", "-e", "kk", "-e", "n<11=2", "-e", "1/0"]),
    ("convert_unknown_category", ["convert", "Distanc", "mile", "km", "1"]),
    ("convert_unknown_unit", ["convert", "Distance", "mile", "kmx", "1"]),
    ("convert_unknown_constant", ["convert", "Constants", "Universal", "gg"]),
    ("convert_no_single_category", ["convert", "mile", "kg", "1"]),
    ("convert_constants_take_no_value", ["convert", "Constants", "Universal", "g", "1"]),
    ("convert_value_not_evaluated", ["convert", "Distance", "mile", "km", "2*"]),
    ("convert_too_few_names", ["convert", "Distance"]),
    ("find_without_a_text", ["find"]),
    ("list_with_arguments", ["list", "x"]),
    ("data_file_with_arguments", ["data-file", "x"]),
    ("data_file_none", ["data-file"]),
    ("data_file_missing", ["--data-file", "/nonexistent/Scalvane.Dat", "data-file"]),
    ("data_file_is_a_folder", ["--data-file", "/", "data-file"]),
    ("calc_beep", ["calc", "1..2="]),
    ("calc_stop_sound", ["calc", "--mode", "binary", "2"]),
    ("calc_mode_without_a_value", ["calc", "--mode"]),
    ("calc_unknown_mode", ["calc", "--mode", "octal", "1"]),
    ("calc_unknown_option", ["calc", "--frob"]),
    ("calc_without_a_text", ["calc"]),
]

# What may stand outside the wraps: the message boxes' caption and the messages' lead (the
# program's and the command's names), numbers (results and filled-in values) and punctuation.
CAPTION = re.compile(r"^(?:Scalvane:|scalvane-cli(?: [a-z-]+)?:)")
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?|\b(?:inf|nan)\b")
# A wrap that holds no other: a filled-in text is wrapped inside its message's wrap.
INNERMOST = re.compile(r"\[!(?:(?!\[!|!\]).)*!\]", re.S)


def unwrapped(text):
    """text without its wraps, the inner ones first."""
    while True:
        rest = INNERMOST.sub(" ", text)
        if rest == text:
            return rest
        text = rest


def bare_text(output):
    """The words of output that no wrap holds, line by line. A usage text is one wrap over many
    lines, so the wraps are taken away before the output is cut into lines."""
    found = []
    for line in unwrapped(output).splitlines():
        rest = NUMBER.sub(" ", CAPTION.sub(" ", line))
        if re.search(r"[^\W\d_]", rest):
            found.append(line)
    return found


def run(args, **environment):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
    env.update(environment)
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=30)


class PseudoLanguage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The program finds its catalogues beside its own folder, so a copy of it runs in the
        # pseudo-language's tree.
        os.makedirs(os.path.join(PSEUDO_TREE, "bin"), exist_ok=True)
        cls.cli = os.path.join(PSEUDO_TREE, "bin", "scalvane-cli")
        shutil.copy2(CLI, cls.cli)

    def test_every_text_is_wrapped(self):
        for name, args in PSEUDO_ROWS:
            with self.subTest(name):
                result = run([self.cli, "--no-data-file"] + args, LANG="en_US.UTF-8", LANGUAGE="qps")
                output = result.stdout + result.stderr
                self.assertIn("[!", output, "the row shows no text at all")
                self.assertEqual(bare_text(output), [], output)

    def test_the_walk_sees_a_bare_text(self):
        # The same program with its catalogues out of reach writes bare English.
        result = run([CLI, "--no-data-file", "eval", "--no-constants", "-e", "2*"], LANG="en_US.UTF-8", LANGUAGE="qps")
        self.assertEqual(bare_text(result.stderr),
                         ["Syntax error.", "Scalvane: parse tree build failed ", "line 1, after '*': an operand is missing"])
        # A bare text around a wrapped one, and a wrapped text in a bare one, both show.
        self.assertEqual(bare_text("scalvane-cli: [![!x!] (try --help)!]\n"), [])
        self.assertEqual(bare_text("scalvane-cli: [!x!] (try --help)\n"), ["scalvane-cli:   (try --help)"])
        self.assertEqual(bare_text("scalvane-cli: unknown command '[!x!]'\n"), ["scalvane-cli: unknown command ' '"])


def fuzzy_entries(language):
    """How many of the language's texts are still to be translated (marked fuzzy: shown in
    English)."""
    return sum(1 for e in po_file.read(os.path.join(PO_DIR, language + ".po"))
               if e.msgid and not e.obsolete and "fuzzy" in e.flags)


class CompleteLanguages(unittest.TestCase):
    """Under a language whose catalogue translates every text: the usage and the warnings. A
    language with texts still to be translated is left out, and says so."""
    LOCALES = [("de", "de_DE.UTF-8"), ("fr", "fr_FR.UTF-8"), ("es", "es_ES.UTF-8")]
    USAGES = [["--help"], ["eval", "--help"], ["convert", "--help"], ["find", "--help"], ["list", "--help"],
              ["calc", "--help"], ["data-file", "--help"]]

    def skip_if_incomplete(self, language):
        left = fuzzy_entries(language)
        if left:
            self.skipTest(f"{language}.po has {left} texts still to be translated")

    def test_usage_translated_within_80_columns(self):
        for language, locale in self.LOCALES:
            with self.subTest(language):
                self.skip_if_incomplete(language)
                self.check_usage(locale)

    def check_usage(self, locale):
        for args in self.USAGES:
            english = run([CLI] + args, LC_ALL="C").stdout
            translated = run([CLI] + args, LANG=locale)
            self.assertEqual(translated.returncode, 0)
            self.assertNotEqual(translated.stdout, english, (locale, args))
            self.assertEqual(translated.stdout.count("scalvane-cli"), english.count("scalvane-cli"),
                             (locale, args, "each synopsis and command name stays"))
            for line in translated.stdout.splitlines():
                self.assertLess(len(line), 80, (locale, args, line))

    def test_warnings_and_beeps_translated(self):
        args = [CLI, "--no-data-file", "eval", "--strict", "--no-constants", "-e", "kk", "-e", "1/0"]
        english = run(args, LC_ALL="C").stderr.splitlines()
        calc = ([CLI, "--no-data-file", "calc", "1..2="], [CLI, "--no-data-file", "calc", "--mode", "binary", "2"])
        self.assertEqual([run(c, LC_ALL="C").stderr for c in calc], ["beep\n", "stop sound\n"])
        for language, locale in self.LOCALES:
            with self.subTest(language):
                self.skip_if_incomplete(language)
                self.check_warnings(locale, args, english, calc)

    def check_warnings(self, locale, args, english, calc):
        warnings = run(args, LANG=locale).stderr.splitlines()
        self.assertEqual(len(warnings), 2, warnings)
        for line, original in zip(warnings, english):
            self.assertNotEqual(line, original)
        self.assertIn("kk", warnings[0])
        self.assertIn("12345", warnings[0])
        self.assertIn("1e+100", warnings[1])
        beep, stop = (run(c, LANG=locale).stderr for c in calc)
        self.assertNotIn(beep, ("beep\n", "", "\n"))
        self.assertNotIn(stop, ("stop sound\n", "", "\n", beep))


class RealLanguages(unittest.TestCase):
    ROWS = [
        ("de_DE.UTF-8", "Syntaxfehler.\nScalvane: Aufbau des Syntaxbaums fehlgeschlagen \n"
                        "Zeile 1, nach „*“: ein Operand fehlt\n"),
        ("fr_FR.UTF-8", "Erreur de syntaxe.\nScalvane: échec de la construction de l’arbre syntaxique \n"
                        "ligne 1, après « * » : il manque un opérande\n"),
        ("es_ES.UTF-8", "Error de sintaxis.\nScalvane: falló la construcción del árbol sintáctico \n"
                        "línea 1, tras «*»: falta un operando\n"),
    ]

    def test_message_translated_and_numbers_keep_their_point(self):
        for locale, message in self.ROWS:
            # LC_MESSAGES alone leaves the characters to LC_CTYPE, which must hold the accents.
            for variables in ({"LANG": locale}, {"LC_ALL": locale}, {"LC_MESSAGES": locale, "LC_CTYPE": "C.UTF-8"}):
                with self.subTest(locale=locale, variables=variables):
                    result = run([CLI, "--no-data-file", "eval", "--no-constants", "-e", "2*", "-e", "1.5*3"],
                                 **variables)
                    self.assertEqual(result.stderr, message)
                    self.assertEqual(result.stdout, "\n4.5\n")

    NAME_ROWS = [
        # locale, one-text requests in the language's words, a unit's name, how find lists it, the list's start
        ("de_DE.UTF-8", ["5 Meilen in km", "5 Meilen nach km", "5 miles to km", "5 Meile in Kilometer"],
         "Zoll", "Entfernung: Zoll\n", "Konstanten\n  Mathematisch\n    pi = 3.14159\n"),
        ("fr_FR.UTF-8", ["5 milles en km", "5 miles en km", "5 mille à km"],
         "pouce", "Distance: pouce\n", "Constantes\n  Mathématiques\n    pi = 3.14159\n"),
        ("es_ES.UTF-8", ["5 millas a km", "5 miles a km", "5 millas en km", "5 miles to km"],
         "pulgada", "Distancia: pulgada\n", "Constantes\n  Matemáticas\n    pi = 3.14159\n"),
    ]

    def test_units_answer_to_the_language_s_names_and_words(self):
        for locale, requests, unit, found, listed in self.NAME_ROWS:
            with self.subTest(locale=locale):
                for request in requests:
                    result = run([CLI, "--no-data-file", "convert", request], LANG=locale)
                    self.assertEqual((result.returncode, result.stdout), (0, "8.04672\n"), request + result.stderr)
                self.assertTrue(run([CLI, "--no-data-file", "find", unit], LANG=locale).stdout.startswith(found))
                self.assertTrue(run([CLI, "--no-data-file", "list"], LANG=locale).stdout.startswith(listed))

    def test_c_knows_the_catalogue_s_own_names_alone(self):
        result = run([CLI, "--no-data-file", "convert", "5 Meilen in km"], LC_ALL="C", LANGUAGE="de")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertTrue(run([CLI, "--no-data-file", "list"], LC_ALL="C").stdout.startswith("Constants\n  Mathematical\n"))

    def test_language_list_comes_first(self):
        result = run([CLI, "--no-data-file", "eval", "--no-constants", "-e", "foo(1)"], LANG="de_DE.UTF-8",
                     LANGUAGE="es")
        self.assertIn("Scalvane: función no definida:   «foo» \n", result.stderr)

    def test_c_and_posix_keep_the_english_texts(self):
        for locale in ("C", "POSIX", "en_US.UTF-8"):
            with self.subTest(locale):
                result = run([CLI, "--no-data-file", "eval", "--no-constants", "-e", "2*"], LC_ALL=locale,
                             LANGUAGE="de")
                expected = "Syntax error.\nScalvane: parse tree build failed \nline 1, after '*': an operand is missing\n"
                if locale == "en_US.UTF-8":  # a real locale: LANGUAGE counts, as gettext has it
                    expected = ("Syntaxfehler.\nScalvane: Aufbau des Syntaxbaums fehlgeschlagen \n"
                                "Zeile 1, nach „*“: ein Operand fehlt\n")
                self.assertEqual(result.stderr, expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
