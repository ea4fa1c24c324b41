"""Measures the page model away from the reports' shapes: writes random
documents of simple paragraphs (page_model_random.lua, one per seed and
page setup) with the model's trace, renders them with LibreOffice, and
compares the page of every paragraph.

    /usr/bin/python3 bench/page_model_random.py BUILD_DIR [--seeds N]
        [--first S] [--setups letter,a4] [--keep DIR] [--shape SHAPE ...]

Each paragraph opens with a marker "P<n>"; the model's page for it is the
trace's page of its first line, LibreOffice's the PDF page whose text
(pdftotext) holds the marker first. Prints, per setup and seed, the
paragraphs compared and, for a document where the two differ, the first
paragraph they put on different pages with the model's trace line; then
one total line. Exits 1 when any document differs.

`--shape SHAPE` (again for more) writes the documents SHAPE describes instead
of random ones (the format is in page_model_random.lua), one per setup, and
also prints the first paragraph of each of LibreOffice's pages: a small
document that asks one layout question, answered by LibreOffice.
`--shapes FILE` adds the shapes of a file of NAME|SHAPE lines
(page_model_shapes.txt: one document for each layout step the model
follows), printed by name.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import word_toc_accuracy as measure


def model_pages(trace):
    """marker -> (page, trace line) of the line that holds it: "P<n>" opens
    paragraph n, "E<n>" (written in a shaped document's paragraphs of more
    than one line) ends it."""
    pages = {}
    for page, text, line in measure.trace_lines(trace):
        for marker in re.findall(r"\b[PE]\d+\b", text):
            pages.setdefault(marker, (page, line))
    return pages


def shown_pages(pdf):
    """marker -> the page LibreOffice shows it on."""
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"],
                          capture_output=True, text=True, check=True).stdout
    pages = {}
    for number, page in enumerate(text.split("\f"), 1):
        for marker in re.findall(r"\b[PE]\d+\b", page):
            pages.setdefault(marker, number)
    return pages


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seeds", type=int, default=40)
    ap.add_argument("--first", type=int, default=1)
    ap.add_argument("--setups", default="letter,a4")
    ap.add_argument("--keep", help="folder for the documents (default: a temporary one)")
    ap.add_argument("--shape", action="append", default=[], help="a document to write instead of random ones")
    ap.add_argument("--shapes", help="a file of NAME|SHAPE lines, each a document to write")
    args = ap.parse_args()
    # Shapes given one by one are named by their number, a file's by name.
    names = ["shape %2d" % k for k in range(len(args.shape))]
    if args.shapes:
        for line in open(args.shapes, encoding="utf-8"):
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, shape = line.partition("|")
                names.append(name)
                args.shape.append(shape)
    qv = os.path.join(args.build, "bin", "qv")
    work = args.keep or tempfile.mkdtemp(prefix="qv-page-random-")
    os.makedirs(work, exist_ok=True)
    pictures = os.path.join(work, "pictures")
    measure.make_pictures(pictures)
    measure.check_locales(args.setups.split(","))
    runs = []
    # Shaped documents are numbered in the seed's place.
    numbers = range(len(args.shape)) if args.shape else range(args.first, args.first + args.seeds)
    for setup in args.setups.split(","):
        for seed in numbers:
            base = os.path.join(work, "%s-%d" % (setup, seed))
            shape = [args.shape[seed]] if args.shape else []
            measure.run_script(qv, "page_model_random.lua",
                               [base + ".docx", seed, os.path.join(pictures, "logo.png")] + shape, setup,
                               {"QV_PAGE_MODEL_TRACE": base + ".trace"})
            runs.append((setup, seed, base))
    measure.render_pdfs(work, [base + ".docx" for _, _, base in runs])
    differ = 0
    for setup, seed, base in runs:
        model = model_pages(base + ".trace")
        shown = shown_pages(base + ".pdf")
        first = next((k for k in model if shown.get(k) != model[k][0]), None)
        label = names[seed] if args.shape else "seed %2d" % seed
        print("%-6s %s: %3d paragraphs%s" % (setup, label, sum(k[0] == "P" for k in model),
              "" if first is None else ", first apart %s: LibreOffice page %s, model %s" %
              (first, shown.get(first), model[first][1][:90])))
        if args.shape:
            starts = {}
            for marker, page in sorted(shown.items(), key=lambda kv: int(kv[0][1:])):
                if marker.startswith("P"):
                    starts.setdefault(page, marker)
            print("    %s; LibreOffice's pages start at %s" % (args.shape[seed], ", ".join(
                "%d: %s" % (page, starts[page]) for page in sorted(starts))))
        differ += first is not None
    print("total: %d of %d documents laid out alike" % (len(runs) - differ, len(runs)))
    return 0 if differ == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
