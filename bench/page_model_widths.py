"""Asks LibreOffice how wide a line must be to hold a text: lays the text
out in paragraphs whose right indent grows a twip at a time and prints the
narrowest text width, in twips, at which the text stays on one line. The
page model is not involved; the answer is LibreOffice's, to set beside the
model's widths (FontCatalog::Width and the italic room).

    /usr/bin/python3 bench/page_model_widths.py TEMPLATE_DOCX OUT_DIR
        --text "FONT:SIZE[:bi]:TEXT" [--text ...]

TEMPLATE_DOCX gives the settings and styles (a report kept by
word_toc_accuracy.py --keep, so that the document is one the engine
writes: which compatibility settings a document has changes the widths);
its text is replaced. FONT is a family ("Times New Roman"), SIZE in
points, "b" and "i" ask for bold and italic. Prints "TWIPS FONT SIZE TEXT"
per text, "-" when no width from 2,880 twips (a line that goes on needs
room beside the hanging indent) to 14,000 held it.

Each paragraph has a hanging indent, so that a line that begins a
paragraph is told from one that goes on with it by where it starts. A
first pass steps 64 twips at a time to find the bracket, a second one
twip at a time.
"""
import argparse
import os
import re
import subprocess
import sys

import docx
from docx.oxml.ns import qn
from docx.shared import Pt, Twips

import word_toc_accuracy as measure

PAGE_WIDTH = 16000  # twips, wider than any text asked about here
MARGIN = 1000
BODY = PAGE_WIDTH - 2 * MARGIN
HANG = 1440  # the lines after the first start this far in
COARSE = 64


def case(spec):
    parts = spec.split(":", 3)
    if len(parts) == 3:
        parts.insert(2, "")
    if len(parts) != 4 or not parts[3]:
        raise argparse.ArgumentTypeError("expected FONT:SIZE[:bi]:TEXT, got %r" % spec)
    family, size, flags, text = parts
    return {"font": family, "size": float(size), "bold": "b" in flags, "italic": "i" in flags, "text": text}


def write(template, path, rows):
    """A document of one paragraph per (case, width) of `rows`."""
    document = docx.Document(template)
    body = document.element.body
    for element in list(body):
        if element.tag != qn("w:sectPr"):
            body.remove(element)
    section = document.sections[-1]
    for reference in list(section._sectPr):
        if reference.tag in (qn("w:headerReference"), qn("w:footerReference")):
            section._sectPr.remove(reference)  # their lines would read as paragraphs
    section.page_width = Twips(PAGE_WIDTH)
    section.left_margin = section.right_margin = Twips(MARGIN)
    section.top_margin = section.bottom_margin = Twips(500)
    for c, width in rows:
        p = document.add_paragraph()
        f = p.paragraph_format
        f.left_indent = Twips(HANG)
        f.first_line_indent = Twips(-HANG)
        f.right_indent = Twips(BODY - width)
        f.space_before = f.space_after = Pt(0)
        run = p.add_run(c["text"])
        run.font.size = Pt(c["size"])
        run.bold, run.italic = c["bold"], c["italic"]
        fonts = run._r.get_or_add_rPr().get_or_add_rFonts()
        for name in ("w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"):
            fonts.set(qn(name), c["font"])
    document.save(path)


def line_counts(pdf):
    """The number of lines of each paragraph, in order: a line that starts
    at the margin begins a paragraph, one further in goes on with it.
    The words of each page are put in order by their tops (LibreOffice
    may write a paragraph's first lines before the lines that go on, and
    pdftotext's layout analysis may take a column of short lines for a
    block of its own)."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True,
                          check=True).stdout
    indented = (MARGIN + HANG / 2) / 20
    counts = []
    for page in html.split("<page ")[1:]:
        starts = {}  # top of each line: where its first word starts
        for x, top in re.findall(r'<word xMin="([0-9.]+)" yMin="([0-9.]+)"', page):
            starts[float(top)] = min(float(x), starts.get(float(top), float(x)))
        for top in sorted(starts):
            if starts[top] < indented:
                counts.append(1)
            elif counts:
                counts[-1] += 1
    return counts


def narrowest(template, work, cases, candidates):
    """For each case, the narrowest of its candidate widths that holds it on
    one line (None if none does)."""
    rows = [(c, w) for c, widths in zip(cases, candidates) for w in widths]
    path = os.path.join(work, "widths.docx")
    write(template, path, rows)
    measure.render_pdfs(work, [path])
    counts = line_counts(path[:-5] + ".pdf")
    if len(counts) != len(rows):
        sys.exit("page_model_widths: %d paragraphs laid out, %d read back" % (len(rows), len(counts)))
    out, k = [], 0
    for widths in candidates:
        fitting = [w for w, n in zip(widths, counts[k:k + len(widths)]) if n == 1]
        out.append(min(fitting) if fitting else None)
        k += len(widths)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("template")
    ap.add_argument("out")
    ap.add_argument("--text", type=case, action="append", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    coarse = narrowest(args.template, args.out, args.text,
                       [list(range(2 * HANG, BODY + 1, COARSE))] * len(args.text))
    fine = narrowest(args.template, args.out, args.text,
                     [list(range(w - COARSE + 1, w + 1)) if w else [BODY] for w in coarse])
    for c, w in zip(args.text, fine):
        print("%s %s %g%s %s" % (w or "-", c["font"], c["size"],
                                 (" bold" if c["bold"] else "") + (" italic" if c["italic"] else ""), c["text"]))


if __name__ == "__main__":
    main()
