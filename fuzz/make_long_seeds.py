#!/usr/bin/env python3
"""Writes the long and deep seeds of the fuzz corpora (fuzz/corpus/*/long_*): pastes of many
kilobytes for the calculator, long lines and long runs of continuation lines for the data file,
long and deeply nested scripts for the engine, many lines for the interactive evaluator. Seeds
like these let libFuzzer start from lengths it would not reach by growing short inputs.
Run it from anywhere; it rewrites the files it owns and leaves the others alone.
"""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "long_" + name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


# The engine: a text of scripts cut at NUL bytes.
write("eval", "sum", "+".join(str(i) for i in range(1, 6000)))
write("eval", "deep_parentheses", "(" * 2000 + "1" + "+1)" * 2000)
write("eval", "deep_conditional", "x = 1\n" + "x > 0 ? " * 800 + "1" + " : 0" * 800)
write("eval", "many_lines", "".join("v%d = v%d*1.5+sin(%d)\n" % (i, i - 1, i) for i in range(1, 1500)))
write("eval", "nested_loops", "s = 0\n" + "".join("for (i%d = 0\ni%d < 2\ni%d = i%d + 1)\n" % ((d,) * 4) for d in range(12))
      + "s = s + 1\n\0s\0" + "a=" + "-" * 3000 + "1")
write("eval", "name", "x" * 20000 + " = 2\n" + "x" * 20000 + " * 3")

# The calculator: the first byte picks the mode; the rest is typed, clicked and pasted.
write("calculator", "paste_decimal", b"\x00" + b"12345.678e2+" * 800 + b"=")
write("calculator", "paste_hex", b"\x01" + b"FFEE*1A-" * 1500)
write("calculator", "paste_digits", b"\x00" + b"9" * 30000)
write("calculator", "keys_and_paste", b"\x03" + bytes([0xC0 + (i % 42) for i in range(600)]) + b"101" * 3000)

# The data file: category texts, each line not starting "1;", "2;" or "3;" continuing the last.
write("data_file", "line", "2;Length;m=1;" + "".join("u%d=%d;" % (i, i + 1) for i in range(3000)) + "\n")
write("data_file", "continuation_run", "2;Length;m=1;\n" + "".join("u%d=%d.5;\n" % (i, i) for i in range(3000)))
write("data_file", "many_categories", "".join("2;C%d;a=1;*b=%d;\n3;F%d;x;x*2;x/2;y;y+1;y-1;\n" % (i, i + 2, i) for i in range(600)))
write("data_file", "constants_run", "1;Constants;\n" + "".join("[H%d]\nk%d=%d*pi;\n" % (i, i, i) for i in range(2000)))
write("data_file", "names", "2;" + "N" * 8000 + ";" + "m" * 8000 + "=1;\r\n" + ";" * 4000 + "\r\n")

# The interactive evaluator: lines as typed.
write("interactive", "many_lines", "".join("x%d = %d*2\n" % (i, i) for i in range(3000)) + "quit\n")
write("interactive", "escapes", "a\\b = 1\n\t 2 + 2 \n\xc2\xb5 \xe2\x80\xae\n\\040\\\\\n\n  \nx = 1\nx = 1\n" * 200)
write("interactive", "line", "+".join(["1"] * 20000) + "\n2\n")

# The reader of unit expressions: deep brackets, long products and sums, many lines of names.
write("unit_expression", "deep_brackets", "1 " + "(" * 40 + "m" + ")" * 40 + " to cm")
write("unit_expression", "long_product", "2 " + "*".join(["kg", "m/s^2", "mm Hg", "L/100 km", "ft*lbf"] * 150) + " to N")
write("unit_expression", "long_sum", " ".join("%d ft %d in" % (i, i) for i in range(200)) + " to m")
write("unit_expression", "many_lines", "".join("%d km/h\nm/s\n" % i for i in range(400)))
