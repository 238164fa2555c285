#!/usr/bin/env python3

# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

"""Start-up and peak memory of the Windows build under Wine: Solvane's page
probe against the floor probe (a plain Qt window of the same size), in turns,
each as a new process on Windows' own platform under a virtual X server.

Each probe reports the time of its first painted frame and of its own
process's creation on the same clock, so a start-up is measured from the
moment the system made the process (Wine's own loading included, alike for
both) to its first frame.

Usage: wine_startup.py <build dir> <rounds> <json out>
Needs WINEPREFIX, WINEPATH and DISPLAY set (scripts/bench --windows).
"""
import json
import os
import statistics
import subprocess
import sys


def windows_folder(name):
    value = subprocess.run(["wine", "cmd", "/c", "echo", f"%{name}%"], capture_output=True,
                           text=True, check=True).stdout.strip()
    return subprocess.run(["winepath", "-u", value], capture_output=True, text=True,
                          check=True).stdout.strip()


def run(program, arguments):
    done = subprocess.run(["wine", program, *arguments], capture_output=True, text=True, timeout=120)
    lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
    if done.returncode != 0 or not lines:
        raise SystemExit(f"{os.path.basename(program)} {' '.join(arguments)} ended with "
                         f"{done.returncode}: {done.stderr[-2000:]}")
    return json.loads(lines[-1])


def main():
    build, rounds, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    page = os.path.join(build, "bench", "solvane_bench_page_probe.exe")
    floor = os.path.join(build, "bench", "solvane_bench_floor_probe.exe")
    preferences = os.path.join(windows_folder("APPDATA"), "Velmora", "Solvane", "preferences.json")
    os.makedirs(os.path.dirname(preferences), exist_ok=True)

    def filled():
        with open(preferences, "w", encoding="utf-8") as file:
            file.write('{"hasSeenForm": true, "userProgram": "Pellaro"}')

    def empty():
        if os.path.exists(preferences):
            os.remove(preferences)

    samples = {"floor": [], "filled": [], "empty": [], "dialog": []}
    # From main() on: without Wine's own start, which is most of the above.
    from_main = {"floor": [], "filled": [], "empty": []}
    memory = {"floor": [], "filled": [], "empty": []}
    size = None
    for round_number in range(rounds + 1):  # the first round warms the caches up
        filled()
        report = run(page, [])
        size = (report["width"], report["height"])
        keep = round_number > 0
        if keep:
            samples["filled"].append((report["firstFrameNs"] - report["createdNs"]) / 1e6)
            from_main["filled"].append((report["firstFrameNs"] - report["mainNs"]) / 1e6)
            memory["filled"].append(report["vmHwmKiB"] / 1024)
        report = run(floor, [str(size[0]), str(size[1])])
        if keep:
            samples["floor"].append((report["firstFrameNs"] - report["createdNs"]) / 1e6)
            from_main["floor"].append((report["firstFrameNs"] - report["mainNs"]) / 1e6)
            memory["floor"].append(report["vmHwmKiB"] / 1024)
        empty()
        report = run(page, ["--until-dialog"])
        if keep:
            samples["empty"].append((report["firstFrameNs"] - report["createdNs"]) / 1e6)
            from_main["empty"].append((report["firstFrameNs"] - report["mainNs"]) / 1e6)
            samples["dialog"].append((report["dialogFrameNs"] - report["createdNs"]) / 1e6)
            memory["empty"].append(report["vmHwmKiB"] / 1024)
    empty()

    median = {name: statistics.median(values) for name, values in samples.items()}
    peak = {name: statistics.median(values) for name, values in memory.items()}
    main_median = {name: statistics.median(values) for name, values in from_main.items()}
    rows = [
        ("Start-up to first frame, empty preferences (dialog requested)", median["empty"], median["floor"], "ms", 1.25),
        ("Start-up to first frame, filled preferences (no dialog)", median["filled"], median["floor"], "ms", 1.25),
        ("Start-up to the frame showing the program dialog", median["dialog"], median["floor"], "ms", 1.5),
        ("From main() to first frame, empty preferences (no goal; without Wine's start)", main_median["empty"],
         main_median["floor"], "ms", None),
        ("From main() to first frame, filled preferences (no goal; without Wine's start)", main_median["filled"],
         main_median["floor"], "ms", None),
        ("Peak working set, empty preferences, dialog shown", peak["empty"], peak["floor"], "MiB", 1.3),
        ("Peak working set, filled preferences", peak["filled"], peak["floor"], "MiB", 1.3),
    ]
    print(f"Windows build under Wine, {rounds} rounds, window {size[0]} x {size[1]}, medians")
    print()
    print("| Measure | Solvane | Floor | Ratio | Goal | Result |")
    print("|---|---:|---:|---:|---|---|")
    result = {"rounds": rounds, "window": list(size), "samples": samples, "fromMainMs": from_main,
              "memoryMiB": memory, "rows": []}
    for measure, ours, base, unit, goal in rows:
        ratio = ours / base
        if goal is None:
            print(f"| {measure} | {ours:.1f} {unit} | {base:.1f} {unit} | {ratio:.2f} × | – | – |")
        else:
            verdict = "met" if ratio <= goal else "**missed**"
            print(f"| {measure} | {ours:.1f} {unit} | {base:.1f} {unit} | {ratio:.2f} × | ≤ {goal} × floor | "
                  f"{verdict} ({ratio:.2f} ×) |")
        result["rows"].append({"measure": measure, "solvane": ours, "floor": base, "unit": unit, "ratio": ratio,
                               "goal": goal, "met": None if goal is None else ratio <= goal})
    with open(out, "w", encoding="utf-8") as file:
        json.dump(result, file, indent=1)


if __name__ == "__main__":
    main()
