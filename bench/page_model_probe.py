"""Asks LibreOffice one layout question about a report the page model laid
out: edits a copy of the .docx, renders it and prints the page of each
paragraph asked about. The model is not involved; the answer is what
LibreOffice does with the edited document, to compare with what the model
would do.

    /usr/bin/python3 bench/page_model_probe.py DOCX OUT_DIR
        [--remove A:B] [--keep-next A:B] [--break-before N] [--space-before N:PT]
        [--show A:B]

Paragraphs are numbered as the model's trace numbers them
(QV_PAGE_MODEL_TRACE): the table of contents counts as one paragraph.
Every edit names paragraphs by the original document's numbering (A:B
is A up to, not including, B):

  --remove A:B        deletes those paragraphs (again for more)
  --keep-next A:B     keeps them with the next (a chain laid over a page
                      end shows where LibreOffice cuts it: at a page it
                      was dealt, or at the page's bottom)
  --break-before N    starts paragraph N on a new page
  --space-before N:PT sets N's space before, in points
  --show A:B          paragraphs whose page is printed (default: all edited)

Prints "N:PAGE" for each paragraph shown ("N:FIRST-LAST" for one split
over pages, "-" when its text is too short or too common to find), then
the page count. A paragraph is found by the start and the end of its text
in the PDF's pages (pdftotext).
"""
import argparse
import os
import subprocess
import sys

import docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn

import word_toc_accuracy as measure


def span(text):
    a, b = text.split(":")
    return int(a), int(b)


def is_toc_entry(paragraph):
    return paragraph.style is not None and paragraph.style.name.lower().startswith("toc")


def set_property(paragraph, tag, **attributes):
    props = paragraph._p.get_or_add_pPr()
    element = props.find(qn(tag))
    if element is None:
        element = OxmlElement(tag)
        # pStyle must stay first among the paragraph's properties.
        props.insert(1 if props.find(qn("w:pStyle")) is not None else 0, element)
    for name, value in attributes.items():
        element.set(qn("w:" + name), value)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("docx")
    ap.add_argument("out")
    ap.add_argument("--remove", type=span, action="append", default=[])
    ap.add_argument("--keep-next", type=span)
    ap.add_argument("--break-before", type=int)
    ap.add_argument("--space-before")
    ap.add_argument("--show", type=span)
    args = ap.parse_args()

    document = docx.Document(args.docx)
    paragraphs = document.paragraphs
    # The trace counts the contents as one paragraph: the document's
    # paragraphs after its first entry are that many entries further on.
    entries = [k for k, p in enumerate(paragraphs) if is_toc_entry(p)]
    shift = max(len(entries) - 1, 0)
    number = lambda n: n + shift if entries and n > entries[0] else n
    original = [(measure.squeeze(p.text)[:20], measure.squeeze(p.text)[-20:]) for p in paragraphs]

    if args.keep_next:
        for n in range(*args.keep_next):
            set_property(paragraphs[number(n)], "w:keepNext")
    if args.break_before is not None:
        set_property(paragraphs[number(args.break_before)], "w:pageBreakBefore")
    if args.space_before:
        n, points = args.space_before.split(":")
        set_property(paragraphs[number(int(n))], "w:spacing", before=str(round(float(points) * 20)))
    removed = set()
    for a, b in args.remove:
        for n in range(a, min(b, len(paragraphs) - shift)):
            element = paragraphs[number(n)]._p
            element.getparent().remove(element)
            removed.add(n)

    os.makedirs(args.out, exist_ok=True)
    path = os.path.join(args.out, "probe.docx")
    document.save(path)
    measure.render_pdfs(args.out, [path])
    pdf = path[:-5] + ".pdf"
    pages = [measure.squeeze(page) for page in
             subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout.split("\f")]

    edited = [s for s in [args.keep_next] + args.remove if s]
    if args.break_before is not None:
        edited.append((args.break_before, args.break_before + 1))
    if not args.show and not edited:
        sys.exit("page_model_probe: nothing to show (give --show A:B)")
    show = args.show or (min(a for a, _ in edited), max(b for _, b in edited))
    # Headings are also in the contents: the body's paragraphs are looked
    # for on the pages after the one that ends the contents.
    body_from = 0
    # (An entry's text is in a hyperlink, which Paragraph.text leaves out.)
    listed = [measure.squeeze("".join(t.text or "" for t in paragraphs[k]._p.iter(qn("w:t"))))[:20]
              for k in entries]
    listed = [text for text in listed if text]
    if listed:
        holding = [k for k, page in enumerate(pages) if listed[-1] in page]
        body_from = holding[0] + 1 if holding else 0
    def page_of(key):
        found = [k + 1 for k, page in enumerate(pages)
                 if k >= body_from and len(key) >= 6 and key in page]
        return found[0] if len(found) == 1 else None

    out = []
    for n in range(*show):
        if n in removed:
            out.append("%d:removed" % n)
            continue
        head, tail = original[number(n)] if number(n) < len(original) else ("", "")
        first, last = page_of(head), page_of(tail)
        if first and last and first != last:
            out.append("%d:%d-%d" % (n, first, last))
        else:
            out.append("%d:%s" % (n, last or first or "-"))
    print(" ".join(out))
    print("pages: %d" % len([p for p in pages if p]))


if __name__ == "__main__":
    main()
