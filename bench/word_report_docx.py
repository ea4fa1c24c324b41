"""Builds the benchmark's survey report with python-docx, the library a
Python user would pick instead, and prints the build and save times and the
peak memory.

    /usr/bin/python3 bench/word_report_docx.py QUESTIONS OUT.docx [PICTURE]

With PICTURE it builds the whole frame as well: a title page, a table of
contents with one entry per heading (python-docx cannot know the page
numbers, so the entries carry none), a header with date and page fields, a
footer, and the picture after every 40th question.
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


def field(paragraph, code):
    for kind, text in (("begin", None), (None, code), ("separate", None), (None, "1"), ("end", None)):
        run = paragraph.add_run()
        if kind:
            fc = OxmlElement("w:fldChar")
            fc.set(qn("w:fldCharType"), kind)
            run._r.append(fc)
        elif text == code:
            it = OxmlElement("w:instrText")
            it.text = code
            run._r.append(it)
        else:
            run.text = text


def frame_start(d):
    for _ in range(4):
        d.add_paragraph()
    p = d.add_paragraph()
    r = p.add_run("Customer Satisfaction Survey")
    r.bold = True
    r.font.size = Pt(24)
    r.font.name = "Arial"
    d.add_paragraph().add_run("Published: 01/02/03").italic = True
    d.add_section()
    return d.add_paragraph()  # where the table of contents goes


def frame_end(d, toc_anchor, headings):
    entries = []
    for level, text in headings:
        entries.append(d.add_paragraph(text + "\t")._p)
    for e in entries:  # move the entries to the table's place, in order
        toc_anchor._p.addprevious(e)
    field(toc_anchor, ' TOC \\o "1-4" \\h \\z \\u ')
    section = d.sections[-1]
    section.header.is_linked_to_previous = False
    hp = section.header.paragraphs[0]
    field(hp, " DATE ")
    hp.add_run("\t\t")
    field(hp, " PAGE ")
    d.sections[0].footer.paragraphs[0].text = "Quorvel survey report - confidential"


def main(questions, out, picture=None):
    start = time.perf_counter()
    d = docx.Document()
    headings = []
    toc_anchor = frame_start(d) if picture else None
    if picture:
        d.add_section()
    for q in range(1, questions + 1):
        if picture and q % 40 == 0:
            d.add_picture(picture)
        if q % 50 == 1:
            d.add_paragraph("Part %d" % (q // 50 + 1), style="Heading 1")
            headings.append((1, "Part %d" % (q // 50 + 1)))
        text = "Q%d. How satisfied were you with part %d of the service?" % (q, q)
        p = d.add_paragraph(text, style="Heading 4")
        headings.append((4, text))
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
    if picture:
        frame_end(d, toc_anchor, headings)
    built = time.perf_counter()
    d.save(out)
    saved = time.perf_counter()
    peak_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("build_s %.4f save_s %.4f peak_kb %d" % (built - start, saved - built, peak_kb))


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
