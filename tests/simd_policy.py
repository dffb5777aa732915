#!/usr/bin/env python3
"""Holds every vector branch of the sources to the one rule of recio/simd.h.

    simd_policy.py SOURCE_DIR

- No source but recio/simd.h tests __SSE2__ or another target macro, or
  includes a header of intrinsics: a vector branch stands under
  WEATHEROBS_SSE2 (or WEATHEROBS_WIDE_KERNELS), which the nosimd build
  turns off.
- A source that uses intrinsics includes recio/simd.h.
- Only the kernels measured to pay choose a wider vector at run time.
"""

import os
import re
import sys

POLICY = "recio/include/recio/simd.h"
# Run-time dispatch to wider kernels, each measured to pay.
DISPATCH = {
    "wfdist/card_scan.cpp",
    "sfobex/complete_pass.cpp",
    "sfobex/crlf_ranges_avx2.h",
}
# Sources not yet under the rule: the pipe splitter still tests __SSE2__
# itself. Bringing one under it is its #if lines made WEATHEROBS_SSE2 and its
# intrinsics header recio/simd.h; this check then asks for its name to go.
NOT_YET = set()
FOLDERS = ["recio", "wfdist", "sfobex", "obsimport", "windrose", "windclim", "tests", "bench"]

TARGET_MACRO = re.compile(r"\b__(SSE\d?(_\d)?|SSSE3|AVX\w*|ARM_NEON)__\b")
INTRINSICS = re.compile(r"#\s*include\s*<(\w*intrin\.h|arm_neon\.h)>")
USES = re.compile(r"\b_mm(256|512)?_\w+\s*\(|\b__m(128|256|512)i?\b")
RUNTIME = re.compile(r"__builtin_cpu_supports|__attribute__\s*\(\(\s*target\b|\[\[gnu::target")


def sources(root):
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if not d.startswith("build")]
            for name in files:
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def main():
    root = sys.argv[1]
    failures = []
    seen = set()
    for rel, path in sources(root):
        seen.add(rel)
        if rel == POLICY:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if rel in NOT_YET:
            if not TARGET_MACRO.search(text) and not INTRINSICS.search(text):
                failures.append(f"{rel}: under the rule now; take it off NOT_YET in this check")
            continue
        if TARGET_MACRO.search(text):
            failures.append(f"{rel}: tests a target macro; use WEATHEROBS_SSE2 from {POLICY}")
        if INTRINSICS.search(text):
            failures.append(f"{rel}: includes intrinsics itself; include {POLICY}")
        if USES.search(text) and '#include "recio/simd.h"' not in text:
            failures.append(f"{rel}: uses intrinsics without {POLICY}")
        if RUNTIME.search(text) and rel not in DISPATCH:
            failures.append(f"{rel}: chooses a kernel at run time, which only {sorted(DISPATCH)} may")
    for rel in sorted((DISPATCH | NOT_YET | {POLICY}) - seen):
        failures.append(f"{rel}: listed in this check but not found")
    for f in failures:
        print(f)
    print(f"{len(seen)} sources checked, {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
