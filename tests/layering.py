#!/usr/bin/env python3
"""Holds the project's includes to its floors: no import runs back up a floor.

Between programs: the record layer includes nothing of the programs; wfdist
and sfobex stand on it alone; windrose on wfdist; obsimport on the record
layer's headers; windclim on wfdist, windrose and obsimport. Within obsimport and windclim, each
folder is a stage on a floor, and a file includes only its own stage and the
floors below it.

    layering.py ROOT
"""
import os
import re
import sys

# What each program's sources may include of the project.
PROGRAMS = {
    "recio": {"recio"},
    "wfdist": {"recio", "wfdist"},
    "sfobex": {"recio", "sfobex"},
    "windrose": {"recio", "wfdist", "windrose"},
    "obsimport": {"recio", "obsimport"},
    "windclim": {"recio", "wfdist", "windrose", "obsimport", "windclim"},
}

# The stages of a program and their floors, lowest first.
STAGES = {
    "obsimport": {
        "source": 0,         # the bytes and lines of an input
        "report": 1,         # a report, its rules, its record, its time
        "hours": 2,          # the choice of one report an hour
        "output": 2,         # where the records go
        "readers/isd": 2,    # the ISD full format
        "readers/ghcnh": 3,  # GHCNh, on the ISD conversions
        "readers": 4,        # the other formats, recognition, the line loops
        "import": 5,         # one run: the inputs, the hours, the output, the summary
        "app": 6,            # the command line
    },
    "windclim": {
        "tally": 0,    # hours and tables, nothing of files
        "output": 1,   # the tables written
        "inputs": 2,   # the inputs read into the tally (a table read back as written)
        "rose": 2,     # the picture
        "answers": 3,  # what is drawn from a table
        "app": 4,      # the command line
    },
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def stage_of(program, path):
    """The stage a path within a program is in: the longest folder that names one."""
    folder = os.path.dirname(path)
    best = None
    for stage in STAGES[program]:
        if folder == stage or folder.startswith(stage + "/"):
            if best is None or len(stage) > len(best):
                best = stage
    return best


def main():
    root = sys.argv[1]
    faults = []
    checked = 0
    for program, allowed in PROGRAMS.items():
        for folder, _, files in os.walk(os.path.join(root, program)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, os.path.join(root, program))
                with open(path, encoding="utf-8", errors="replace") as f:
                    includes = INCLUDE.findall(f.read())
                checked += 1
                own = stage_of(program, rel) if program in STAGES else None
                if program in STAGES and own is None:
                    faults.append(f"{program}/{rel}: in no stage of {program}")
                    continue
                for included in includes:
                    top = included.split("/", 1)[0]
                    if top not in PROGRAMS:
                        continue  # the recio layer's own headers name no program folder
                    if top not in allowed:
                        faults.append(f"{program}/{rel}: includes {included}, a floor above it")
                        continue
                    if top != program or program not in STAGES:
                        continue
                    theirs = stage_of(program, included.split("/", 1)[1])
                    if theirs is None:
                        faults.append(f"{program}/{rel}: includes {included}, in no stage")
                    elif theirs != own and STAGES[program][theirs] >= STAGES[program][own]:
                        faults.append(f"{program}/{rel} ({own}): includes {included} ({theirs}), "
                                      "not a floor below it")
    for fault in faults:
        print(fault)
    print(f"{checked} sources checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
