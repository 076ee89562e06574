#!/usr/bin/env python3
"""Start-up time of the Scalvane window against an empty Qt dialog of the same size.

Time = from just before the process is started to the end of the window's first paint, as the
probes report it; the probes run alternately in the same session (also a dialog with one line of
text, which pays the font set-up that the empty dialog never needs, and one with plain widgets for
the main window's 64 controls as its first paint showed them, at their places, with their texts,
list lines, states and focus: the fair baseline), offscreen and on a private
Xvfb server. Also reports each program's peak resident memory. Exit status 1 when Scalvane
takes more than TARGET times the empty dialog's median on any platform. Scalvane runs with
--no-data-file; with --data-file PATH it also runs with that file, and its instructions must stay
within DATA_FILE_TARGET of those without one.

    bench/startup/startup_bench.py --build <build-folder> [--runs 25] [--instructions] [--data-file PATH]
"""
import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

TARGET = 1.3
DATA_FILE_TARGET = 1.05


def run_probe(command, env):
    start = time.time_ns()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.stdout.close()
    values = dict(line.split(" ", 1) for line in out.splitlines() if " " in line)
    if status != 0 or "shown_ns" not in values:
        raise RuntimeError(f"{command[0]} failed (status {status}): {out!r}")
    return (int(values["shown_ns"]) - start) / 1e6, usage.ru_maxrss / 1024.0, values.get("window", "")


def start_xvfb():
    for number in range(90, 200):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    return server, f":{number}"
                time.sleep(0.05)
            server.kill()
    raise RuntimeError("no free display number for Xvfb")


def measure(platform, build, runs, display=None, instructions=False, data_file=None):
    probe = build / "bench/startup/scalvane_startup_probe"
    empty = build / "bench/startup/empty_dialog_probe"
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QT_QPA_PLATFORM=platform, XDG_CONFIG_HOME=f"{home}/config",
                   XDG_RUNTIME_DIR=f"{home}/runtime", LC_ALL="C")
        os.makedirs(f"{home}/runtime", mode=0o700)
        if display:
            env["DISPLAY"] = display
        # The window's controls as its first paint showed them, for the fair baseline.
        controls = f"{home}/controls.txt"
        _, _, size = run_probe([str(probe), "--no-data-file", "--describe", controls], env)
        width, height = size.split("x")
        commands = {"scalvane": [str(probe), "--no-data-file"], "empty dialog": [str(empty), width, height],
                    "dialog+label": [str(empty), width, height, "label"],
                    "dialog+64": [str(empty), width, height, "controls", controls]}
        if data_file:
            commands["scalvane+data"] = [str(probe), "--data-file", str(data_file)]
        for _ in range(3):  # warm the file cache for all
            for command in commands.values():
                run_probe(command, env)
        results = {name: [] for name in commands}
        for _ in range(runs):
            for name, command in commands.items():
                results[name].append(run_probe(command, env))
        counts = {name: count_instructions(command, env) for name, command in commands.items()} if instructions else {}
    print(f"\n{platform}: window {size}, {runs} runs each, alternating")
    print(f"  {'program':<13} {'median ms':>9} {'min ms':>7} {'p90 ms':>7} {'peak RSS MB':>12}")
    medians = {}
    for name, rows in results.items():
        times = sorted(r[0] for r in rows)
        rss = statistics.median(r[1] for r in rows)
        medians[name] = statistics.median(times)
        p90 = times[min(len(times) - 1, int(len(times) * 0.9))]
        print(f"  {name:<13} {medians[name]:9.1f} {times[0]:7.1f} {p90:7.1f} {rss:12.1f}")
    ratio = medians["scalvane"] / medians["empty dialog"]
    verdict = "within" if ratio <= TARGET else "OVER"
    print(f"  ratio {ratio:.2f} to the empty dialog ({verdict} the {TARGET}x target); "
          f"{medians['scalvane'] / medians['dialog+label']:.2f} to the dialog with one line of text, "
          f"{medians['scalvane'] / medians['dialog+64']:.2f} to the dialog with the same controls")
    within = True
    if counts:
        print("  instructions (callgrind, repeatable): " +
              ", ".join(f"{name} {count / 1e6:.1f}M" for name, count in counts.items()) +
              f"; ratio {counts['scalvane'] / counts['empty dialog']:.2f} to the empty dialog, "
              f"{counts['scalvane'] / counts['dialog+64']:.2f} to the dialog with the same controls")
        if "scalvane+data" in counts:
            data_ratio = counts["scalvane+data"] / counts["scalvane"]
            within = data_ratio <= DATA_FILE_TARGET
            print(f"  with the data file: {data_ratio:.3f} of the instructions without one "
                  f"({'within' if within else 'OVER'} the {DATA_FILE_TARGET}x target)")
    return ratio if within else float("inf")


def count_instructions(command, env):
    """Instructions the probe's own process executes up to its first paint, counted by callgrind
    (the probe stops the count once its window's first paint is done).

    Qt's D-Bus library may fork a helper (autolaunch when no session bus is set); callgrind then
    writes one file per process, and only the one named by the probe's own pid counts."""
    with tempfile.TemporaryDirectory() as out:
        proc = subprocess.Popen(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}/cg.%p"] + command,
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        proc.wait()
        try:
            with open(f"{out}/cg.{proc.pid}") as profile:
                for line in profile:
                    if line.startswith("totals:") or line.startswith("summary:"):
                        return int(line.split()[1])
        except FileNotFoundError:
            pass
    raise RuntimeError(f"callgrind gave no count for {command[0]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, type=pathlib.Path)
    parser.add_argument("--runs", type=int, default=25)
    parser.add_argument("--instructions", action="store_true",
                        help="also count each program's instructions with callgrind (needs valgrind)")
    parser.add_argument("--data-file", type=pathlib.Path,
                        help="also start Scalvane with this data file (compared by instructions)")
    args = parser.parse_args()
    build = args.build.resolve()
    data_file = args.data_file.resolve() if args.data_file else None
    ratios = [measure("offscreen", build, args.runs, instructions=args.instructions, data_file=data_file)]
    server, display = start_xvfb()
    try:
        ratios.append(measure("xcb", build, args.runs, display, args.instructions, data_file))
    finally:
        server.terminate()
        server.wait()
    return 0 if all(r <= TARGET for r in ratios) else 1


if __name__ == "__main__":
    sys.exit(main())
