"""Sets the page model's pages beside LibreOffice's for one report of the
contents-page measure (word_toc_accuracy.py), to find where they part.

    /usr/bin/python3 bench/page_model_compare.py BUILD_DIR SETUP SEED
        [--questions N] [--keep DIR] [--all]

Writes the report the measure writes for SETUP (letter or a4) and SEED,
with QV_PAGE_MODEL_TRACE set, renders it with LibreOffice, then walks the
model's lines in order, finding each in the text of LibreOffice's pages
(pdftotext), and prints one row per LibreOffice page: its number, "!!"
when the model put that line on another page, and the model's trace line
(its page, the dealt page it counts that page as, position, paragraph,
the paragraph's dealt page, text). With --all every line the two place
on different pages is printed. Lines too short to find (empty paragraphs,
pictures) are skipped, and a repeated text is matched in order, so read
the rows around a "!!", not one alone.
"""
import argparse
import bisect
import os
import subprocess
import sys
import tempfile

import word_toc_accuracy as measure


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("setup", choices=sorted(measure.SETUPS))
    ap.add_argument("seed", type=int)
    ap.add_argument("--questions", type=int, default=0, help="as the measure's (0: by seed)")
    ap.add_argument("--keep", help="folder for the report, its trace and PDF")
    ap.add_argument("--all", action="store_true", help="every line placed on another page")
    args = ap.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix="qv-page-compare-")
    os.makedirs(work, exist_ok=True)
    pictures = os.path.join(work, "pictures")
    measure.make_pictures(pictures)
    trace = os.path.join(work, "%s-%d.trace" % (args.setup, args.seed))
    _, _, docx, _ = measure.write_report(os.path.join(args.build, "bin", "qv"), work, args.setup,
                                         args.seed, args.questions, pictures,
                                         {"QV_PAGE_MODEL_TRACE": trace})
    measure.render_pdfs(work, [docx])
    pages = subprocess.run(["pdftotext", "-layout", docx[:-5] + ".pdf", "-"],
                           capture_output=True, text=True, check=True).stdout.split("\f")
    starts, text = [], ""
    for page in pages:
        starts.append(len(text))
        text += measure.squeeze(page)
    at, shown = 0, 0
    for model_page, line_text, line in measure.trace_lines(trace):
        key = measure.squeeze(line_text.replace("|", ""))[:25]
        if len(key) < 4 or "\ufffc" in key:
            continue
        found = text.find(key, at)
        if found < 0 or found - at > 3000:  # not drawn as the model wrote it
            continue
        at = found + len(key)
        page = bisect.bisect_right(starts, found)
        differs = page != model_page
        if page != shown or (args.all and differs):
            print("LO %3d %s %s" % (page, "!!" if differs else "  ", line[:150]))
            shown = page
    print("files in", work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
