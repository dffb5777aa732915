#!/usr/bin/env python3
"""Checks the user documentation against the sources it describes.

    doc_check.py SOURCE_DIR

- docs/SFOBEX.RME is plain ASCII text of at most 80 columns, without tabs or
  carriage returns, and its overpunch table is the record layer's.
- Every error code a manual page lists exists in the record layer, with the
  message the record layer prints for it; wfdist and windrose list the same
  codes, since they read and bind the same way.
- Each page has the sections a user looks for.
- The edit messages of sfobex, where its sources are present, appear in the
  read-me text and in its manual page.
"""

import os
import re
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read(path):
    with open(path, "rb") as f:
        return f.read()


def record_layer_errors(source):
    header = read(os.path.join(source, "recio/include/recio/errors.h")).decode()
    body = read(os.path.join(source, "recio/src/errors.cpp")).decode()
    codes = dict(re.findall(r"^\s*(\w+) = (\d+),", header, re.M))
    messages = {}
    for name, text in re.findall(r"case ErrorCode::(\w+):\s*(?:return )?\s*(.*?);", body, re.S):
        options = re.findall(r'"([^"]*)"', text)
        if name in codes and options:
            messages["F" + codes[name]] = options
    return messages


def roff_text(line):
    line = re.sub(r"^\.(B|I|BI|IB|BR|RB|IR|RI)\s+", "", line)
    line = line.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")
    line = re.sub(r"\\f[BIPR]", "", line)
    return line.replace('"', "")


def listed_errors(page_text):
    """{code: the text that follows it} for each '.B F6xxx' entry of a page."""
    lines = page_text.split("\n")
    found = {}
    for i, line in enumerate(lines):
        m = re.match(r"^\.B (F\d{4})$", line)
        if m and i + 1 < len(lines):
            text = []
            for follow in lines[i + 1:]:
                if follow.startswith((".TP", ".SH", ".PP")):
                    break
                text.append(roff_text(follow))
            found[m.group(1)] = " ".join(text)
    return found


def check_pages(source, messages):
    pages = {}
    for program in ("wfdist", "sfobex", "windrose"):
        path = os.path.join(source, "docs/man", program + ".1")
        if not check(os.path.exists(path), "docs/man/%s.1 is missing" % program):
            continue
        text = read(path).decode("ascii")
        pages[program] = text
        sections = re.findall(r"^\.SH (.*)$", text, re.M)
        for needed in ("NAME", "SYNOPSIS", "DESCRIPTION", "ERROR REPORTS", "EXIT STATUS", "EXAMPLES", "SEE ALSO"):
            check(needed in sections, "%s.1 has no %s section" % (program, needed))
        listed = listed_errors(text)
        check(len(listed) >= 8, "%s.1 lists only %d error codes" % (program, len(listed)))
        for code, explanation in listed.items():
            if not check(code in messages, "%s.1 lists %s, which the record layer does not have" % (program, code)):
                continue
            check(any(explanation.startswith(m) for m in messages[code]),
                  "%s.1: %s is explained as %r, the record layer prints %r" % (program, code, explanation[:60], messages[code]))
        for code in ("F6101", "F6501", "F6416", "F6414", "F6422"):
            check(code in listed, "%s.1 does not list %s" % (program, code))
    if "wfdist" in pages and "windrose" in pages:
        a, b = set(listed_errors(pages["wfdist"])), set(listed_errors(pages["windrose"]))
        check(a == b, "wfdist.1 and windrose.1 list different codes: %s" % sorted(a ^ b))
        for page_text in ("STATION NUMBERS DO NOT MATCH", "YEAR DOES NOT MATCH",
                          "BOTH DIRECTION AND SPEED MUST BE ZERO IF EITHER ARE", "IS BAD VALUE FOR NO. OF SPEED CAT."):
            for program in ("wfdist", "windrose"):
                check(page_text in pages[program], "%s.1 does not show the page %r" % (program, page_text))
    if "sfobex" in pages:
        check("F6413" in listed_errors(pages["sfobex"]), "sfobex.1 does not list F6413 (the same file twice)")
    return pages


def check_readme(source, pages):
    path = os.path.join(source, "docs/SFOBEX.RME")
    if not check(os.path.exists(path), "docs/SFOBEX.RME is missing"):
        return
    data = read(path)
    check(b"\r" not in data and b"\t" not in data, "SFOBEX.RME has a tab or a carriage return")
    check(all(b == 10 or 32 <= b < 127 for b in data), "SFOBEX.RME is not plain ASCII")
    check(data.endswith(b"\n"), "SFOBEX.RME does not end with a line end")
    text = data.decode("ascii", errors="replace")
    for number, line in enumerate(text.split("\n"), start=1):
        check(len(line) <= 80, "SFOBEX.RME line %d has %d columns" % (number, len(line)))
        check(line == line.rstrip(), "SFOBEX.RME line %d ends in blanks" % number)

    card = read(os.path.join(source, "recio/include/recio/card.h")).decode()
    digits = re.search(r'OVERPUNCH_DIGITS = "([^"]+)"', card).group(1)
    table = re.search(r"^\s+column 41\s+(.*)$", text, re.M)
    check(table is not None and table.group(1).split() == list(digits),
          "the overpunch table of SFOBEX.RME is not %s" % digits)
    for phrase in ("option 0", "option 1", "ten tenths", "070", "---",
                   "* OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION"):
        check(phrase in text, "SFOBEX.RME does not mention %r" % phrase)

    edit_header = os.path.join(source, "sfobex/completeness_edit.h")
    if os.path.exists(edit_header):
        for message in re.findall(r'"(\s*\*?[A-Z ]+MISSING\s*)"', read(edit_header).decode()):
            check(message.strip() in text, "SFOBEX.RME lacks the message %r" % message.strip())
            if "sfobex" in pages:
                check(message.strip() in pages["sfobex"], "sfobex.1 lacks the message %r" % message.strip())


def main():
    source = sys.argv[1]
    messages = record_layer_errors(source)
    check(len(messages) > 10, "the record layer's messages could not be read")
    pages = check_pages(source, messages)
    check_readme(source, pages)
    for f in failures:
        print("FAIL:", f)
    print("documentation: %s" % ("failed" if failures else "passed"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
