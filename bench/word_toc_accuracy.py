"""Measures the page model: builds survey reports with the engine (one per
seed and page setup), renders them with LibreOffice, and counts the
table-of-contents entries whose stored page number is the page on which
LibreOffice shows the heading.

    /usr/bin/python3 bench/word_toc_accuracy.py BUILD_DIR [--seeds N] [--first S]
        [--setups letter,a4] [--questions N] [--keep DIR] [--misses K] [--trace]

The page setup comes from the locale's paper size (LC_PAPER en_US.UTF-8 for
Letter, en_GB.UTF-8 for A4), as a new document's does. Seeds alternate
between reports written through qvofcmed.WordReport and the same calls on
Word.Application with a header of several lines. Prints, per page setup and
seed, the headings checked and the headings right, then a total line; exits
1 when any heading is wrong.
"""
import argparse
import html
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

import docx
from docx.oxml.ns import qn

HERE = os.path.dirname(os.path.abspath(__file__))
SETUPS = {"letter": "en_US.UTF-8", "a4": "en_GB.UTF-8"}


def write_png(path, width, height, dpi=72):
    """A grey picture of width x height pixels at `dpi` (so its shown size
    in points is known)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    row = b"\x00" + b"\xa0" * width
    ppm = int(round(dpi / 0.0254))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"pHYs", struct.pack(">IIB", ppm, ppm, 1))
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def make_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "logo.png"), 300, 90)     # 300 x 90 pt
    write_png(os.path.join(folder, "wide.png"), 420, 260)    # about a third of a page
    write_png(os.path.join(folder, "tall.png"), 360, 560)    # more than is usually left
    write_png(os.path.join(folder, "huge.png"), 400, 1400)   # scaled to the text height


def check_locales(setups):
    """Exits unless the locale of each of `setups` is installed: without it
    the paper size silently falls back to Letter, and an A4 run would
    measure Letter again."""
    have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    for setup in setups:
        if SETUPS[setup].lower().replace("utf-8", "utf8") not in have:
            sys.exit("the locale %s is missing (tools/deps.sh: qv_ensure_test_locale makes it)" % SETUPS[setup])


def run_script(qv, script, args, setup, env=None):
    """Runs the Lua `script` of bench/ through `qv` with `args`, in the
    locale that gives `setup` its paper; `env` adds to the environment.
    Returns the engine's warnings; exits when the script fails."""
    run_env = dict(os.environ, LC_PAPER=SETUPS[setup], **(env or {}))
    run_env.pop("LC_ALL", None)
    r = subprocess.run([qv, "run", os.path.join(HERE, script)] + [str(a) for a in args],
                       env=run_env, capture_output=True, text=True)
    warnings = r.stderr.strip()
    if r.returncode != 0:
        sys.exit("%s %s failed: %s" % (script, args[0], warnings))
    return warnings


def write_report(qv, work, setup, seed, questions, pictures, env=None):
    """Writes the report of `setup` and `seed` into `work` through `qv`
    (`questions` 0: a number by seed); `env` adds to the environment.
    Returns (mode, questions, path, the engine's warnings)."""
    mode = "report" if seed % 2 else "word"
    questions = questions or 30 + (seed * 37) % 170
    path = os.path.join(work, "%s-%d.docx" % (setup, seed))
    warnings = run_script(qv, "word_toc_accuracy.lua", [path, questions, seed, pictures, mode], setup, env)
    return mode, questions, path, warnings


# A line of the page model's trace (QV_PAGE_MODEL_TRACE): its page, then
# after two spaces its text.
TRACE_LINE = re.compile(r"page\s+(\d+) .*?para\s+\d+.*?  (.*)$")


def trace_lines(path):
    """(page, text, the whole line) of each line of a trace."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = TRACE_LINE.match(line.rstrip("\n"))
            if m:
                yield int(m.group(1)), m.group(2), line.rstrip("\n")


def render_pdfs(work, paths):
    """Has LibreOffice render each .docx of `paths` to a PDF beside it in
    `work` (one start, a profile of its own in `work`). A long batch can
    end early (LibreOffice has been seen to stop after a few hundred
    documents), so the documents left without a PDF are rendered again."""
    pdf = lambda path: os.path.join(work, os.path.splitext(os.path.basename(path))[0] + ".pdf")
    todo = list(paths)
    for _ in range(3):
        subprocess.run(["soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless",
                        "--convert-to", "pdf", "--outdir", work] + todo,
                       check=True, capture_output=True)
        todo = [path for path in todo if not os.path.exists(pdf(path))]
        if not todo:
            return
    sys.exit("LibreOffice rendered no PDF for %s" % ", ".join(todo))


def toc_entries(path):
    """(text, stored page) of each entry, in order, from the PAGEREF results."""
    entries = []
    for p in docx.Document(path).paragraphs:
        style = p._p.pPr.find(qn("w:pStyle")) if p._p.pPr is not None else None
        if style is None or not style.get(qn("w:val")).startswith("TOC"):
            continue
        texts = [t.text or "" for t in p._p.iter(qn("w:t"))]
        if len(texts) >= 2:
            entries.append((texts[0], int(texts[-1])))
    return entries


def outline(pdf):
    """(heading text, page) in document order, from the outline LibreOffice
    writes into the PDF (one item per heading, on the page where it placed
    the heading), and the page count."""
    out = subprocess.run(["pdftohtml", "-xml", "-i", "-stdout", "-q", pdf],
                         capture_output=True, text=True).stdout
    items = [(norm(html.unescape(m.group(2))), int(m.group(1)))
             for m in re.finditer(r'<item page="(\d+)">(.*?)</item>', out, re.S)]
    return items, len(re.findall(r"<page number=", out))


def norm(text):
    return " ".join(text.split())


def squeeze(text):
    """`text` without any white space (pdftotext breaks and spaces lines
    its own way, so text is found in a page with none)."""
    return re.sub(r"\s+", "", text)


def compare(entries, items):
    """Walks the contents and the outline together (headings repeat, and the
    outline also lists headings the contents leaves out)."""
    right, misses, k = 0, [], 0
    for text, stored in entries:
        want = norm(text)
        j = k
        while j < len(items) and items[j][0] != want:
            j += 1
        if j == len(items):
            misses.append("%s: stored %d, not in the outline" % (want[:50], stored))
            continue
        k = j + 1
        if items[j][1] == stored:
            right += 1
        else:
            misses.append("%s: stored %d, shown on %d" % (want[:50], stored, items[j][1]))
    return right, misses


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--first", type=int, default=1)
    ap.add_argument("--setups", default="letter,a4")
    ap.add_argument("--questions", type=int, default=0, help="questions per report (0: by seed)")
    ap.add_argument("--keep", help="folder for the documents (default: a temporary one)")
    ap.add_argument("--misses", type=int, default=3, help="misses shown per report")
    ap.add_argument("--trace", action="store_true",
                    help="write the page model's trace beside each report")
    args = ap.parse_args()
    qv = os.path.join(args.build, "bin", "qv")
    work = args.keep or tempfile.mkdtemp(prefix="qv-toc-accuracy-")
    os.makedirs(work, exist_ok=True)
    pictures = os.path.join(work, "pictures")
    make_pictures(pictures)
    check_locales(args.setups.split(","))
    runs = []
    for setup in args.setups.split(","):
        for seed in range(args.first, args.first + args.seeds):
            trace = os.path.join(work, "%s-%d.trace" % (setup, seed))
            env = {"QV_PAGE_MODEL_TRACE": trace} if args.trace else None
            runs.append((setup, seed) + write_report(qv, work, setup, seed, args.questions, pictures, env))
    render_pdfs(work, [r[4] for r in runs])
    total = right_total = 0
    for setup, seed, mode, questions, path, warnings in runs:
        entries = toc_entries(path)
        items, pages = outline(path[:-5] + ".pdf")
        right, misses = compare(entries, items)
        total += len(entries)
        right_total += right
        print("%-6s seed %2d (%-6s %3d questions, %3d pages): %4d headings checked, %4d right%s" %
              (setup, seed, mode, questions, pages, len(entries), right,
               "" if right == len(entries) else "  <--"))
        for m in misses[:args.misses]:
            print("        " + m)
        if warnings:
            print("        engine: " + warnings.splitlines()[0][:150])
    print("total: %d of %d headings right (%.2f%%)" % (right_total, total, 100.0 * right_total / max(1, total)))
    return 0 if right_total == total else 1


if __name__ == "__main__":
    sys.exit(main())
