"""Measures the page model: builds survey reports of several lengths with
the engine, renders them with LibreOffice, and counts the table-of-contents
entries whose stored page number is the page on which LibreOffice shows the
heading.

    /usr/bin/python3 bench/word_toc_accuracy.py BUILD_DIR [--seed N] [QUESTIONS...]
"""
import html
import os
import re
import subprocess
import sys
import tempfile

import docx
from docx.oxml.ns import qn

HERE = os.path.dirname(os.path.abspath(__file__))


def toc_entries(path):
    """(text, stored page) of each entry, from the PAGEREF results."""
    entries = []
    for p in docx.Document(path).paragraphs:
        style = p._p.pPr.find(qn("w:pStyle")) if p._p.pPr is not None else None
        if style is None or not style.get(qn("w:val")).startswith("TOC"):
            continue
        texts = [t.text or "" for t in p._p.iter(qn("w:t"))]
        if len(texts) >= 2:
            entries.append((texts[0], int(texts[-1])))
    return entries


def shown_pages(pdf):
    """Heading text -> page, from the outline LibreOffice writes into the PDF
    (one entry per heading, on the page where it placed the heading)."""
    out = subprocess.run(["pdftohtml", "-xml", "-i", "-stdout", "-q", pdf],
                         capture_output=True, text=True).stdout
    shown = {}
    for m in re.finditer(r'<item page="(\d+)">(.*?)</item>', out, re.S):
        text = html.unescape(m.group(2)).strip()
        shown.setdefault(text, int(m.group(1)))
    count = len(re.findall(r"<page number=", out))
    return shown, count


def main():
    build = sys.argv[1]
    args = sys.argv[2:]
    seed = 1000
    if args[:1] == ["--seed"]:
        seed = int(args[1])
        args = args[2:]
    sizes = [int(a) for a in args] or [5, 20, 60, 150, 400]
    qv = os.path.join(build, "bin", "qv")
    picture = os.path.join(HERE, "..", "examples", "survey-logo.png")
    work = tempfile.mkdtemp(prefix="qv-toc-accuracy-")
    docs = []
    for i, n in enumerate(sizes):
        path = os.path.join(work, "report-%d.docx" % n)
        subprocess.run([qv, "run", os.path.join(HERE, "word_toc_accuracy.lua"), path, str(n),
                        str(seed + i), picture], check=True)
        docs.append((n, path))
    subprocess.run(["soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless",
                    "--convert-to", "pdf", "--outdir", work] + [p for _, p in docs],
                   check=True, capture_output=True)
    total = right = 0
    for n, path in docs:
        entries = toc_entries(path)
        shown, count = shown_pages(path[:-5] + ".pdf")
        ok = 0
        misses = []
        for text, stored in entries:
            if shown.get(text) == stored:
                ok += 1
            else:
                misses.append("%s: stored %d, shown %s" % (text[:40], stored, shown.get(text)))
        total += len(entries)
        right += ok
        print("%4d questions, %3d pages: %4d of %4d headings on their stored page" %
              (n, count, ok, len(entries)))
        for m in misses[:5]:
            print("      " + m)
    print("all: %d of %d (%.1f%%)" % (right, total, 100.0 * right / max(1, total)))


if __name__ == "__main__":
    main()
