#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares two PDFs' words as `pdftotext -bbox` gives them: per page, the same characters in
# the same order (the two systems' font engines may split words differently where two fonts
# meet); and each word both have alike, matched in order, with its left edge within 2 points and
# its top within half its height (the engines give the same fonts slightly different ascents).
#   paper_compare.py LINUX.bbox.html WINDOWS.bbox.html
import difflib
import re
import sys

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>')


def pages(path):
    text = open(path, encoding="utf-8").read()
    return [[(float(x), float(top), float(bottom), word) for x, top, bottom, word in WORD.findall(page)]
            for page in text.split("<page ")[1:]]


linux, windows = pages(sys.argv[1]), pages(sys.argv[2])
if len(linux) != len(windows):
    sys.exit(f"FAIL: {len(linux)} pages on Linux, {len(windows)} under Wine")
matched = total = 0
for number, (ours, theirs) in enumerate(zip(linux, windows), 1):
    a = "".join(w[3] for w in ours)
    b = "".join(w[3] for w in theirs)
    if a != b:
        sys.exit(f"FAIL: page {number}: the text differs:\n{a}\n{b}")
    words = difflib.SequenceMatcher(None, [w[3] for w in ours], [w[3] for w in theirs], autojunk=False)
    for block in words.get_matching_blocks():
        for i in range(block.size):
            x, top, bottom, word = ours[block.a + i]
            x2, top2, _, _ = theirs[block.b + i]
            if abs(x - x2) > 2 or abs(top - top2) > (bottom - top) / 2:
                sys.exit(f'FAIL: page {number}: "{word}" at {x:.1f},{top:.1f} on Linux, '
                         f"{x2:.1f},{top2:.1f} under Wine")
            matched += len(word)
    total += len(a)
if matched < 0.9 * total:
    sys.exit(f"FAIL: only {matched} of {total} characters in words alike on both")
print(f"{total} characters alike, {matched} of them in words placed alike")
