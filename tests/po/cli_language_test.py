"""scalvane-cli in other languages. Under the pseudo-language every text it writes must come
wrapped in "[!" and "!]" (a text that escapes the translation layer shows bare); under German,
French and Spanish a message is translated while the numbers keep their point; under C nothing
is translated, whatever LANGUAGE says.
Usage: cli_language_test.py SCALVANE_CLI BUILD_LOCALE_DIR PSEUDO_TREE"""
import os
import re
import shutil
import subprocess
import sys
import unittest

CLI, LOCALE_DIR, PSEUDO_TREE = sys.argv[1:4]
del sys.argv[1:4]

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
]

# What may stand outside the wraps: the message boxes' caption (the program's name), numbers
# (results and filled-in values) and punctuation.
CAPTION = re.compile(r"^Scalvane:")
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?|\b(?:inf|nan)\b")
WRAPPED = re.compile(r"\[!.*?!\]", re.S)


def bare_text(output):
    """The words of output that no wrap holds, line by line."""
    found = []
    for line in output.splitlines():
        rest = NUMBER.sub(" ", WRAPPED.sub(" ", CAPTION.sub(" ", line)))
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
        self.assertEqual(bare_text(result.stderr), ["Syntax error.", "Scalvane: parse tree build failed "])


class RealLanguages(unittest.TestCase):
    ROWS = [
        ("de_DE.UTF-8", "Syntaxfehler.\nScalvane: Aufbau des Syntaxbaums fehlgeschlagen \n"),
        ("fr_FR.UTF-8", "Erreur de syntaxe.\nScalvane: échec de la construction de l’arbre syntaxique \n"),
        ("es_ES.UTF-8", "Error de sintaxis.\nScalvane: falló la construcción del árbol sintáctico \n"),
    ]

    def test_message_translated_and_numbers_keep_their_point(self):
        for locale, message in self.ROWS:
            # LC_MESSAGES alone leaves the characters to LC_CTYPE, which must hold the accents.
            for variables in ({"LANG": locale}, {"LC_ALL": locale}, {"LC_MESSAGES": locale, "LC_CTYPE": "C.UTF-8"}):
                with self.subTest(locale=locale, variables=variables):
                    result = run([CLI, "--no-data-file", "eval", "--no-constants", "-e", "2*", "-e", "1.5*3"],
                                 **variables)
                    self.assertEqual(result.stderr, message)
                    self.assertEqual(result.stdout, "1e+100\n4.5\n")

    def test_language_list_comes_first(self):
        result = run([CLI, "--no-data-file", "eval", "--no-constants", "-e", "foo(1)"], LANG="de_DE.UTF-8",
                     LANGUAGE="es")
        self.assertIn("Scalvane: función no definida:   «foo» \n", result.stderr)

    def test_c_and_posix_keep_the_english_texts(self):
        for locale in ("C", "POSIX", "en_US.UTF-8"):
            with self.subTest(locale):
                result = run([CLI, "--no-data-file", "eval", "--no-constants", "-e", "2*"], LC_ALL=locale,
                             LANGUAGE="de")
                expected = "Syntax error.\nScalvane: parse tree build failed \n"
                if locale == "en_US.UTF-8":  # a real locale: LANGUAGE counts, as gettext has it
                    expected = "Syntaxfehler.\nScalvane: Aufbau des Syntaxbaums fehlgeschlagen \n"
                self.assertEqual(result.stderr, expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
