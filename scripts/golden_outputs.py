#!/usr/bin/env python3
"""Records what scalvane-cli prints for a few thousand random inputs, from fixed seeds.

Run it with one build's scalvane-cli, then with another's, and compare the two files: every
line of a case (the command, its exit status, standard output and standard error) must match.
It is the check that a change of structure kept every behaviour.

    scripts/golden_outputs.py build/bin/scalvane-cli > before.txt
    ... change ...
    scripts/golden_outputs.py build/bin/scalvane-cli > after.txt && cmp before.txt after.txt

The work folder is fixed (--work), because data-file reports name their file with its path.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys

NAMES = ["a", "b", "c", "x", "y", "kk", "i", "s", "n<11", "a>3", "pi", "e", "c_Speed_of_Light", "g",
         "k_Boltzmann_constant", "x(3)", "y(31)", "z(32)", "q(-1)"]
FUNCTIONS = ["abs", "acos", "acosh", "asin", "asinh", "atan", "atanh", "cos", "cosh", "exp", "ln", "log",
             "sgn", "sin", "sinh", "sqrt", "tan", "tanh", "nosuch"]
SUFFIXES = ["", "", "", "T", "G", "MEG", "k", "m", "u", "n", "p", "f", "mil", "kohm", "V", "e3", "e-7", "d2"]
OPERATORS = ["+", "-", "*", "/", "^", " > ", " < ", " & ", " | ", "~", " ? ", " : ", ">", "<"]


def number(rng):
    kind = rng.random()
    if kind < 0.4:
        text = str(rng.randint(0, 1000))
    elif kind < 0.7:
        text = "%.*g" % (rng.randint(1, 17), rng.uniform(-1e6, 1e6))
    elif kind < 0.85:
        text = "%ge%d" % (rng.uniform(0, 10), rng.randint(-320, 320))
    else:
        text = rng.choice([".5", "2.", "0", "1e100", "1e308", "4.9e-324", "0x10", "1.5d2", "1e", "."])
    return text + rng.choice(SUFFIXES)


def expression(rng, depth=0):
    roll = rng.random()
    if depth > 3 or roll < 0.3:
        return number(rng) if rng.random() < 0.6 else rng.choice(NAMES)
    if roll < 0.45:
        return rng.choice(FUNCTIONS) + "(" + expression(rng, depth + 1) + ")"
    if roll < 0.5:
        return "expl(" + expression(rng, depth + 1) + "," + expression(rng, depth + 1) + ")"
    if roll < 0.6:
        return "(" + expression(rng, depth + 1) + ")"
    if roll < 0.65:
        return "-" + expression(rng, depth + 1)
    if roll < 0.7:
        return expression(rng, depth + 1) + " ? " + expression(rng, depth + 1) + " : " + expression(rng, depth + 1)
    if roll < 0.73:
        return expression(rng, depth + 1) + rng.choice(["*", "+", "(", ")", ",", "=", ""])  # broken on purpose
    return expression(rng, depth + 1) + rng.choice(OPERATORS) + expression(rng, depth + 1)


def statement(rng):
    if rng.random() < 0.35:
        return rng.choice(["a", "b", "x", "y(2)", "s", "t", "x(40)"]) + " = " + expression(rng)
    return expression(rng)


def script(rng):
    lines = [statement(rng) for _ in range(rng.randint(1, 6))]
    if rng.random() < 0.15:
        bound = rng.randint(0, 30)
        loop = ["s = 0", "for (i = %d" % rng.randint(-3, 3), "i < %d" % bound, "i = i + %d)" % rng.randint(1, 3),
                "s = s + " + expression(rng)]
        lines = lines[:2] + loop
    separator = rng.choice(["\n", "\r\n", "\n"])
    text = separator.join(lines)
    if rng.random() < 0.05:
        text += rng.choice(["\n\n", "\r\n", "   ", "\t"])
    return text


def unit_name(rng):
    base = rng.choice(["m", "km", "inch", "foot", "gal", "L", "mph", "Foo", "bar unit", "µm", "x", "unit%d"])
    if rng.random() < 0.3:
        base = base.replace("%d", str(rng.randint(0, 9)))
    if rng.random() < 0.05:
        base += rng.choice(["\t", " ", "\x01", "=", ";"])
    return base.replace("%d", "")


def category_text(rng, index):
    kind = rng.choice([1, 2, 2, 2, 3])
    name = rng.choice(["Cat", "Length", "Weird one", "Temp", "Consts", "Distance"]) + str(index)
    if kind == 1:
        body = []
        for h in range(rng.randint(1, 3)):
            body.append("Head%d" % h)
            for c in range(rng.randint(1, 4)):
                body.append("k%d (const %d)=%s" % (c, c, expression(rng)))
        if rng.random() < 0.1:
            body.append("Trailing heading")
        heads = [b for b in body if "=" not in b]
        consts = [b.split("=")[0] for b in body if "=" in b]
        return "1;%s;\n  %s;\n" % (name, ";\n  ".join(body)), (name, heads, consts)
    count = rng.randint(0, 6) if rng.random() < 0.05 else rng.randint(1, 6)
    units = []
    for u in range(count):
        star = "*" if rng.random() < 0.2 else ""
        uname = unit_name(rng) + str(u)
        if kind == 2:
            units.append("%s%s=%s" % (star, uname, expression(rng) if rng.random() < 0.3 else number(rng)))
        else:
            pieces = ",".join("%d:%s" % (k + 1, rng.choice(["#", "5/9*(#-32)", "#*2+1", "#-273.15", "(#)^2", "x"]))
                              for k in range(count))
            units.append("%s%s=%s," % (star, uname, pieces))
    if rng.random() < 0.05:
        units.append("broken entry without equals")
    names = [u.lstrip("*").split("=")[0].strip() for u in units if "=" in u]
    return "%d;%s;\n  %s;\n" % (kind, name, ";\n  ".join(units)), (name, names, names)


def data_file(rng):
    made = [category_text(rng, i) for i in range(rng.randint(1, 5))]
    text = "".join(m[0] for m in made)
    if rng.random() < 0.2:
        text = text.replace("\n", "\r\n")
    tail = rng.random()
    if tail < 0.1:
        text += rng.choice([";", "2", "x", "\r\n;", "\r\n7", "\r\nq", "junk"])
    elif tail < 0.15:
        text = text[: rng.randint(0, len(text))]
    return text, [m[1] for m in made]


def calc_text(rng, mode):
    alphabet = {"decimal": "0123456789+-*/=.e", "binary": "01+-*/=", "signed-hex": "0123456789ABCDEFabcdef+-*/=",
                "unsigned-hex": "0123456789ABCDEF+-*/="}[mode]
    out = []
    for _ in range(rng.randint(1, 24)):
        r = rng.random()
        if r < 0.85:
            out.append(rng.choice(alphabet))
        elif r < 0.92:
            out.append(rng.choice(["\\r", "\\n", "\\\\"]))
        else:
            out.append(rng.choice("xyz ()^!?G"))
    return "".join(out)


class Recorder:
    def __init__(self, cli, out):
        self.cli = cli
        self.out = out
        self.count = 0

    def run(self, args, stdin=b"", cwd=None, env=None):
        run_env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "HOME": "/nonexistent-home",
                   "XDG_CONFIG_HOME": "/nonexistent-config", "XDG_STATE_HOME": "/nonexistent-state"}
        if env:
            run_env.update(env)
        done = subprocess.run([self.cli] + args, input=stdin, capture_output=True, cwd=cwd, env=run_env,
                              timeout=120)
        self.count += 1
        shown = " ".join(repr(a) for a in args)
        self.out.write("=== %s\n" % shown)
        if stdin:
            self.out.write("--- stdin %r\n" % stdin)
        self.out.write("--- status %d\n--- stdout\n" % done.returncode)
        self.out.write(done.stdout.decode("utf-8", "backslashreplace"))
        self.out.write("--- stderr\n")
        self.out.write(done.stderr.decode("utf-8", "backslashreplace"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli", help="the scalvane-cli to run")
    parser.add_argument("--work", default="/tmp/scalvane-golden", help="a folder the data files are written to")
    parser.add_argument("--seed", type=int, default=20261225)
    parser.add_argument("--scale", type=int, default=3, help="multiplies the number of cases")
    options = parser.parse_args()

    cli = os.path.abspath(options.cli)
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    out = sys.stdout
    rec = Recorder(cli, out)

    # Scripts: batches of -e through one engine, files, standard input and the line evaluator.
    rng = random.Random(options.seed)
    for batch in range(100 * options.scale):
        args = ["--no-data-file", "eval"]
        if rng.random() < 0.2:
            args.append("--no-constants")
        for _ in range(rng.randint(1, 20)):
            args += ["-e", script(rng)]
        rec.run(args)
    for batch in range(20 * options.scale):
        path = os.path.join(options.work, "script%d.txt" % batch)
        with open(path, "w", newline="") as f:
            f.write(script(rng))
        rec.run(["--no-data-file", "eval", path, "-"], stdin=script(rng).encode())
    for batch in range(20 * options.scale):
        lines = "\n".join(statement(rng) for _ in range(rng.randint(1, 15))) + "\nquit\n"
        rec.run(["--no-data-file", "eval", "-i"], stdin=lines.encode())

    # Conversions, lists and data-file reports with random data files, and the shipped catalogue.
    rng = random.Random(options.seed + 1)
    for n in range(150 * options.scale):
        path = os.path.join(options.work, "data%d" % n, "Scalvane.Dat")
        os.makedirs(os.path.dirname(path))
        text, categories = data_file(rng)
        with open(path, "wb") as f:
            f.write(text.encode("utf-8"))
        rec.run(["--data-file", path, "list"])
        rec.run(["--data-file", path, "data-file"])
        for _ in range(6):
            if rng.random() < 0.15:
                category, froms, tos = "Nope", ["mile"], ["km"]
            else:
                category, froms, tos = rng.choice(categories)
            froms = froms or ["none"]
            tos = tos or ["none"]
            if rng.random() < 0.1:
                froms, tos = froms + ["mile", "Universal"], tos + ["km", "g"]
            args = ["--data-file", path, "convert", category, rng.choice(froms), rng.choice(tos)]
            if rng.random() < 0.9:
                args.append(rng.choice([number(rng), expression(rng), number(rng), "", "2*", "(1, 2)", "1e400"]))
            rec.run(args)
    for category, units in [("Distance", ["mile", "km", "inch", "cm", "foot", "m"]),
                            ("Temperature", ["Celsius", "Fahrenheit", "Kelvin"]),
                            ("Mass", ["kg", "lb", "g"])]:
        for _ in range(60 * options.scale):
            rec.run(["--no-data-file", "convert", category, rng.choice(units), rng.choice(units),
                     rng.choice([number(rng), expression(rng)])])

    # Calculator sessions in every mode.
    rng = random.Random(options.seed + 2)
    for n in range(300 * options.scale):
        mode = rng.choice(["decimal", "decimal", "signed-hex", "unsigned-hex", "binary"])
        texts = [calc_text(rng, mode) for _ in range(rng.randint(1, 5))]
        rec.run(["--no-data-file", "calc", "--mode", mode] + texts)

    # Usage, help and errors.
    for args in (["--help"], ["--version"], [], ["nope"], ["eval", "--help"], ["convert"], ["convert", "--help"],
                 ["list", "x"], ["calc", "--mode", "octal", "1"], ["data-file", "x"], ["--data-file"],
                 ["eval", "-e"], ["eval", "/nonexistent"], ["eval", options.work]):
        rec.run(args)
    rec.run(["list"], cwd=options.work)
    sys.stderr.write("%d runs recorded\n" % rec.count)


if __name__ == "__main__":
    main()
