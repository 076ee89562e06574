#!/usr/bin/env python3
"""What an Enter costs in the interactive evaluator with an empty history and with a large one.

Runs scalvane-cli -i under a pseudo-terminal with a fresh state folder, types lines and measures
the time from each Enter to the next prompt. Usage: history_enter.py CLI [MEGABYTES] [LINES]
(20 MB and 50 lines by default). The large history is 1000 entries of equal length, the most
the evaluator keeps.
"""
import os
import pty
import select
import shutil
import statistics
import sys
import tempfile
import time


def expect(fd, text, buffer):
    deadline = time.monotonic() + 60
    while text not in buffer[0]:
        if time.monotonic() > deadline:
            raise RuntimeError("no %r in %r" % (text, buffer[0][-200:]))
        ready, _, _ = select.select([fd], [], [], 1)
        if ready:
            buffer[0] += os.read(fd, 65536)
    buffer[0] = buffer[0][buffer[0].index(text) + len(text):]


def run(cli, history_bytes, lines):
    home = tempfile.mkdtemp(prefix="scalvane-bench-")
    try:
        state = os.path.join(home, "state", "scalvane")
        os.makedirs(state, mode=0o700)
        if history_bytes:
            entry = "1+" * (history_bytes // 1000 // 2)
            with open(os.path.join(state, "history"), "w") as f:
                f.write("_HiStOrY_V2_\n")
                for i in range(1000):
                    f.write("%s%d\n" % (entry, i))
            os.chmod(os.path.join(state, "history"), 0o600)
        env = {"HOME": home, "XDG_STATE_HOME": os.path.join(home, "state"), "TERM": "xterm",
               "PATH": "/usr/bin:/bin", "LC_ALL": "C"}
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(home)
            os.execve(cli, [cli, "eval", "-i"], env)
        buffer = [b""]
        expect(fd, b"> ", buffer)
        times = []
        for i in range(lines):
            start = time.monotonic()
            os.write(fd, b"%d*2\r" % i)
            expect(fd, b"%d\r\n> " % (i * 2), buffer)
            times.append(time.monotonic() - start)
        os.write(fd, b"quit\r")
        os.waitpid(pid, 0)
        os.close(fd)
        return times
    finally:
        shutil.rmtree(home)


def main():
    cli = os.path.abspath(sys.argv[1])
    megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    lines = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    for label, size in (("empty history", 0), ("%g MB history" % megabytes, int(megabytes * 1e6))):
        times = run(cli, size, lines)
        print("%-16s Enter: median %.2f ms, max %.2f ms over %d lines" %
              (label, statistics.median(times) * 1e3, max(times) * 1e3, lines))


if __name__ == "__main__":
    main()
