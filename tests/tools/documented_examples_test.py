#!/usr/bin/env python3
"""The command-line examples the documents state, run against the shipped catalogue.

The EXAMPLES of the manual pages ("$ scalvane-cli ..." and the lines it prints), the README's
"`scalvane-cli ...` prints `...`" and "`convert "..."` exits with status 2 and says `...`", and
--help's "'convert ...' prints ..." are run with the built program; each must print what the
text says it prints.

    documented_examples_test.py CLI SOURCE-DIR
"""

import re
import shlex
import subprocess
import sys

ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "HOME": "/nonexistent-home",
       "XDG_CONFIG_HOME": "/nonexistent-config", "XDG_STATE_HOME": "/nonexistent-state"}


def troff_text(line):
    for code, text in (("\\(aq", "'"), ("\\(dq", '"'), ("\\-", "-"), ("\\e", "\\")):
        line = line.replace(code, text)
    return line


def run(cli, command):
    """stdout and stderr of a documented command line, scalvane-cli being the built one."""
    shell = command.replace("scalvane-cli", shlex.quote(cli), 1)
    done = subprocess.run(["/bin/sh", "-c", shell], capture_output=True, text=True, env=ENV, cwd="/")
    return done.returncode, done.stdout, done.stderr


def man_examples(path):
    """(command, expected lines) of each example in the page's .EX blocks."""
    examples, inside, current = [], False, None
    for raw in open(path, encoding="utf-8"):
        line = troff_text(raw.rstrip("\n"))
        if line.startswith(".EX"):
            inside = True
            continue
        if line.startswith(".EE"):
            inside = False
            continue
        if not inside:
            continue
        if line.startswith("$ "):
            current = [line[2:], []]
            examples.append(current)
        elif current is not None:
            current[1].append(line)
    # A session of the interactive evaluator shows what is typed beside what is printed.
    return [(c, lines) for c, lines in examples if c.startswith("scalvane-cli") and "eval -i" not in c]


def main():
    cli, source = sys.argv[1], sys.argv[2]
    failures, count = [], 0

    def check(where, command, expect_out=None, expect_status=None, expect_err=None):
        nonlocal count
        count += 1
        status, out, err = run(cli, command)
        shown = (out + err).rstrip("\n")
        if expect_out is not None and shown != expect_out:
            failures.append("%s: %s printed %r, the text says %r" % (where, command, shown, expect_out))
        if expect_status is not None and status != expect_status:
            failures.append("%s: %s exited %d, the text says %d" % (where, command, status, expect_status))
        if expect_err is not None and expect_err not in err:
            failures.append("%s: %s said %r, the text says %r" % (where, command, err, expect_err))

    for page in ("packaging/scalvane-cli.1.in", "packaging/scalvane.1.in"):
        for command, lines in man_examples("%s/%s" % (source, page)):
            check(page, command, "\n".join(lines))

    readme = open("%s/README.md" % source, encoding="utf-8").read().replace("\n  ", " ")
    for command, printed in re.findall(r"`(scalvane-cli [^`]+)`\s+prints\s+`([^`]+)`", readme):
        check("README.md", command, printed)
    for command, said in re.findall(r"`(convert [^`]+)` exits with status 2 and says `([^`]+)`", readme):
        check("README.md", "scalvane-cli " + command, expect_status=2, expect_err=said)

    usage = run(cli, "scalvane-cli --help")[1].replace("\n      ", " ")
    for command, printed in re.findall(r"'(convert [^']+)' prints (\S+?)\.?(?:\s|$)", usage):
        check("--help", "scalvane-cli " + command, printed)

    for failure in failures:
        print(failure)
    print("%d documented examples, %d wrong" % (count, len(failures)))
    return 1 if failures or count < 10 else 0


if __name__ == "__main__":
    sys.exit(main())
