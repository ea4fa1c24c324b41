"""Builds the benchmark's survey report with python-docx, the library a
Python user would pick instead, and prints the build and save times and the
peak memory.

    /usr/bin/python3 bench/word_report_docx.py QUESTIONS OUT.docx
"""
import resource
import sys
import time

import docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt


def shade(paragraph):
    shd = OxmlElement("w:shd")
    shd.set(qn("w:val"), "pct10")
    shd.set(qn("w:color"), "auto")
    shd.set(qn("w:fill"), "auto")
    paragraph._p.get_or_add_pPr().append(shd)


def main(questions, out):
    start = time.perf_counter()
    d = docx.Document()
    for q in range(1, questions + 1):
        if q % 50 == 1:
            d.add_paragraph("Part %d" % (q // 50 + 1), style="Heading 1")
        p = d.add_paragraph("Q%d. How satisfied were you with part %d of the service?" % (q, q),
                            style="Heading 4")
        shade(p)
        for answer in ("Very satisfied", "Not satisfied"):
            p = d.add_paragraph("[   ] " + answer, style="List 2")
            p.add_run(" (go to Q%d)" % (q + 1)).bold = True
        if q % 10 == 0:
            p = d.add_paragraph()
            r = p.add_run("Comments/Notes:")
            r.bold = True
            r.underline = True
            p.paragraph_format.space_before = Pt(6)
            p.paragraph_format.keep_with_next = True
    built = time.perf_counter()
    d.save(out)
    saved = time.perf_counter()
    peak_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("build_s %.4f save_s %.4f peak_kb %d" % (built - start, saved - built, peak_kb))


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2])
