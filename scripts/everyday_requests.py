#!/usr/bin/env python3
"""Everyday conversions as people type them, through scalvane-cli's one-text and three-word forms.

Each request is answered right when the printed number agrees with GNU units (relative 5e-6, the
six digits a result shows) or, for a name that stands for several units of different sizes, when
no number is printed, the exit status is 2 and every candidate is named. The table and the share
answered right in each form go to standard output.

    scripts/everyday_requests.py build/bin/scalvane-cli            # the table and the shares
    scripts/everyday_requests.py build/bin/scalvane-cli --check    # exit 1 unless all are right
"""

import argparse
import os
import subprocess
import sys

# value, from, to, GNU units' from and to; or value, from, to, None, [candidates].
REQUESTS = [
    # Distance
    ("5", "miles", "km", "5 mile", "km"),
    ("10", "km", "mi", "10 km", "mile"),
    ("12", "in", "cm", "12 inch", "cm"),
    ("6", "feet", "m", "6 ft", "m"),
    ("100", "yards", "m", "100 yard", "m"),
    ("1", "light year", "km", "1 lightyear", "km"),
    ("3", "nmi", "km", "3 nmi", "km"),
    ("1", "au", "km", "1 au", "km"),
    ("2.5", "m", "ft", "2.5 m", "ft"),
    ("1", "mi", "ft", "1 mile", "ft"),
    # Temperature
    ("72", "f", "c", "tempF(72)", "tempC"),
    ("-40", "F", "C", "tempF(-40)", "tempC"),
    ("100", "C", "F", "tempC(100)", "tempF"),
    ("0", "K", "C", "tempK(0)", "tempC"),
    ("300", "kelvin", "fahrenheit", "tempK(300)", "tempF"),
    ("98.6", "°F", "°C", "tempF(98.6)", "tempC"),
    ("20", "degC", "degF", "tempC(20)", "tempF"),
    # Kitchen
    ("3", "cups", "mL", None, ["US cup", "metric cup"]),
    ("2", "tbsp", "mL", None, ["US tablespoon", "metric tablespoon"]),
    ("1", "tsp", "ml", None, ["US teaspoon", "metric teaspoon"]),
    ("1", "gallon", "L", None, ["US gallon", "imperial gallon"]),
    ("1", "US gallon", "liters", "1 usgallon", "L"),
    ("500", "ml", "US cups", "500 ml", "uscup"),
    ("1", "litre", "US pints", "1 L", "uspint"),
    ("16", "US fl oz", "mL", "16 usfloz", "mL"),
    ("1", "imperial pint", "ml", "1 brpint", "mL"),
    ("1", "kg", "lbs", "1 kg", "lb"),
    ("8", "oz", "g", "8 oz", "g"),
    ("5", "lb", "kg", "5 lb", "kg"),
    ("1", "stone", "kg", "1 stone", "kg"),
    ("100", "grams", "ounces", "100 g", "oz"),
    # Speed
    ("100", "km/h", "mph", "100 km/hr", "mph"),
    ("60", "mph", "kph", "60 mph", "km/hr"),
    ("10", "m/s", "km/h", "10 m/s", "km/hr"),
    ("30", "knots", "km/h", "30 knot", "km/hr"),
    ("1", "ft/s", "m/s", "1 ft/s", "m/s"),
    # Pressure
    ("1", "atm", "psi", "1 atm", "psi"),
    ("30", "psi", "bar", "30 psi", "bar"),
    ("1013", "hPa", "atm", "1013 hPa", "atm"),
    ("760", "mmHg", "kPa", "760 mmHg", "kPa"),
    ("1", "bar", "hpa", "1 bar", "hPa"),
    ("29.92", "inHg", "hPa", "29.92 inHg", "hPa"),
    # Energy and power
    ("1", "kWh", "MJ", "1 kWh", "MJ"),
    ("1", "kcal", "kJ", None, ["kcal (thermochemical)", "kcal (IT)"]),
    ("1", "BTU", "J", "1 btu", "J"),
    ("1", "eV", "J", "1 eV", "J"),
    ("100", "J", "cal", None, ["cal (thermochemical)", "cal (IT)"]),
    ("1", "hp", "W", None, ["hp (mechanical)", "hp (metric)", "hp (electric)"]),
    ("2", "kW", "watts", "2 kW", "W"),
    # Data
    ("1", "GB", "MB", "1 GB", "MB"),
    ("1", "GiB", "MiB", "1 GiB", "MiB"),
    ("100", "Mbps", "MB/s", "100 megabit/s", "MB/s"),
    ("1", "MB/s", "kB/s", "1 MB/s", "kB/s"),
    ("8", "KiB/s", "bit/s", "8 KiB/s", "bit/s"),
    ("1", "TB", "GiB", "1 TB", "GiB"),
    # Time
    ("1", "day", "s", "1 day", "s"),
    ("90", "min", "h", "90 min", "hr"),
    ("1", "week", "hours", "1 week", "hr"),
    ("1", "year", "days", None, ["year (Gregorian)", "year (Julian)"]),
    ("3600", "seconds", "minutes", "3600 s", "min"),
    # Area
    ("1", "acre", "m^2", "1 acre", "m^2"),
    ("1", "hectare", "acres", "1 hectare", "acre"),
    ("100", "sq ft", "m2", "100 ft^2", "m^2"),
    ("1", "km2", "mi2", "1 km^2", "mile^2"),
    ("1", "square mile", "km^2", "1 mile^2", "km^2"),
    # Fuel, force, angle
    ("30", "mpg", "L/100 km", None, ["mpg (US)", "mpg (imperial)"]),
    ("1", "lbf", "N", "1 lbf", "N"),
    ("90", "deg", "rad", "90 degree", "radian"),
    ("3000", "rpm", "rad/s", "3000 rpm", "radian/s"),
]

ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "HOME": "/nonexistent-home",
       "XDG_CONFIG_HOME": "/nonexistent-config", "XDG_STATE_HOME": "/nonexistent-state"}


def gnu_value(source, target):
    done = subprocess.run(["units", "-t", "-d", "15", source, target], capture_output=True, text=True,
                          env=ENV, check=False)
    return float(done.stdout.split()[0])


def run(cli, args):
    done = subprocess.run([cli] + args, capture_output=True, text=True, env=ENV, cwd="/", check=False)
    return done.returncode, done.stdout, done.stderr


def right(row, result, expected):
    status, out, err = result
    if row[3] is None:
        return status == 2 and out == "" and all("'%s'" % name in err for name in row[4])
    try:
        got = float(out.strip().replace("e+0", "e+").replace("e-0", "e-"))
    except ValueError:
        return False
    return status == 0 and abs(got - expected) <= 5e-6 * max(abs(expected), 1e-300)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli")
    parser.add_argument("--check", action="store_true", help="exit 1 unless every request is answered right")
    options = parser.parse_args()
    cli = os.path.abspath(options.cli)
    counts = {"one text": 0, "three words": 0}
    ambiguous = 0
    for row in REQUESTS:
        value, source, target = row[0], row[1], row[2]
        expected = gnu_value(row[3], row[4]) if row[3] is not None else None
        text = "%s %s to %s" % (value, source, target)
        one = run(cli, ["convert", text])
        three = run(cli, ["convert", source, target, value])
        marks = []
        for form, result in (("one text", one), ("three words", three)):
            ok = right(row, result, expected)
            counts[form] += ok
            marks.append("yes" if ok else "NO ")
        ambiguous += row[3] is None
        shown = "refused: " + ", ".join(row[4]) if expected is None else "%.6g" % expected
        got = (one[1].strip() or one[2].strip().split("\n")[-1])[:60]
        print("%-28s %-32s %s %s  %s" % (text, shown[:32], marks[0], marks[1], got))
    total = len(REQUESTS)
    print()
    for form, count in counts.items():
        print("%-12s %d of %d answered right (%.0f%%)" % (form, count, total, 100.0 * count / total))
    print("%d of them name several units and must be refused with every candidate" % ambiguous)
    if options.check and any(count != total for count in counts.values()):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
