"""Replays LibreOffice's layout procedure on the paragraphs of page-model
traces, and sets the replay and the model beside LibreOffice's own pages:
a prototype for the page model's next placement.

    /usr/bin/python3 bench/page_model_replay.py FOLDER [-v]

FOLDER holds NAME.trace beside NAME.pdf, as `word_toc_accuracy.py BUILD
--keep FOLDER --trace` and `page_model_random.py BUILD --keep FOLDER`
leave them. A trace line gives the paragraph, its line heights, spacing,
the body height, what starts it on a new page, and the page LibreOffice
deals it to while it loads the document (see DealOutPages); the replay
takes those and lays the paragraphs out again the way LibreOffice's layout
proceeds, not with the model's rules. Prints, per document, the first
paragraph the replay puts on another page than LibreOffice, and the same
for the model; then for headings (from the PDF's outline) and for whole
documents the counts right of each.

The procedure, as LibreOffice's layout behaves (frames are paragraphs or
the parts of one split over pages):
- Pages start with the paragraphs dealt to them; they are laid out in
  order, and a paragraph is laid out again whenever it was moved or what
  stands above it on its page changed.
- A paragraph that a page or section break starts moves to the next page
  when something stands above it.
- A paragraph kept with the next that ends its page follows the next to
  its page when that one is laid out already and a paragraph not kept
  with the next stands above it on its page; a chain that fills its page
  from the top stays, cut.
- A paragraph that opens a page (not by a break) flows back onto the last
  page holding text when it fits there: a kept one only with its whole
  chain and the first two lines of the paragraph ending it; when empty
  pages lie between, it goes back in any case (and on from there).
- A paragraph that fits is done; a kept one then has the next laid out at
  once. One that does not fit is split by lines, unless it is kept (with
  the next or together) and does not open its page; else it moves, with
  all that follows it on its page, to the top of the next page.
- When a paragraph moved, the kept paragraph before it is laid out again,
  unless that one opens its page.
"""
import argparse
import bisect
import os
import re
import subprocess
import sys

import word_toc_accuracy as measure

TRACE_LINE = re.compile(
    r"page\s+(\d+) o\d+\s+y\s+[\d.]+\s+h\s+([\d.]+)\s+para\s+(\d+)( toc \d+)?( keep)? d(\d+)"
    r" sp ([\d.]+)/([\d.]+) body ([\d.]+)( together)?( break)?( section \d+)?"
    r"( box ([\d.]+)/([\d.]+))?( breakafter)?  (.*)$")
SLACK = 0.01
BACK_LINES = 2  # lines of the paragraph ending a chain that must fit for it to flow back


def read_blocks(trace):
    """The trace's paragraphs in order: dicts of their lines' heights and
    texts, spacing, body height, flags, dealt page and the model's page."""
    blocks, key = [], None
    for line in open(trace, encoding="utf-8"):
        m = TRACE_LINE.match(line.rstrip("\n"))
        if not m:
            continue
        k = (m.group(3), m.group(4))
        if k != key or blocks[-1]["break_after"]:
            key = k
            blocks.append(dict(lines=[], texts=[], toc=bool(m.group(4)), keep=bool(m.group(5)),
                               dealt=int(m.group(6)), before=float(m.group(7)), after=float(m.group(8)),
                               body=float(m.group(9)), together=bool(m.group(10)), brk=bool(m.group(11)),
                               section=m.group(12), boxed=bool(m.group(13)),
                               box_top=float(m.group(14) or 0), box_bottom=float(m.group(15) or 0),
                               model_page=int(m.group(1)), break_after=False))
        b = blocks[-1]
        b["lines"].append(float(m.group(2)))
        b["texts"].append(m.group(17))
        b["break_after"] = bool(m.group(16))
    section = None
    for i, b in enumerate(blocks):
        b["forced"] = (b["brk"] or (b["section"] is not None and b["section"] != section)
                       or (i > 0 and blocks[i - 1]["break_after"]))
        section = b["section"] or section
    return blocks


class Piece:
    """A paragraph, or the lines lo..hi of one split over pages."""
    __slots__ = ("b", "lo", "hi", "valid")

    def __init__(self, b, lo, hi):
        self.b, self.lo, self.hi, self.valid = b, lo, hi, False


class Replay:
    def __init__(self, blocks):
        self.blocks = blocks
        self.pages = [[] for _ in range(max(b["dealt"] for b in blocks) + 1)]
        for i, b in enumerate(blocks):
            self.pages[b["dealt"]].append(Piece(i, 0, len(b["lines"])))

    def block(self, pc):
        return self.blocks[pc.b]

    def kept(self, pc):
        return self.block(pc)["keep"] and pc.hi == len(self.block(pc)["lines"])

    def forced(self, pc):
        return pc.lo == 0 and self.block(pc)["forced"]

    def where(self, pc):
        for p, page in enumerate(self.pages):
            for i, x in enumerate(page):
                if x is pc:
                    return p, i
        raise ValueError("piece not on a page")

    def neighbour(self, pc, step):
        p, i = self.where(pc)
        if 0 <= i + step < len(self.pages[p]):
            return self.pages[p][i + step]
        q = p + step
        while 0 <= q < len(self.pages):
            if self.pages[q]:
                return self.pages[q][0 if step > 0 else -1]
            q += step
        return None

    def gap(self, p, i):
        """Space above piece i of page p, its box's top border included."""
        pc = self.pages[p][i]
        b = self.block(pc)
        if pc.lo > 0:
            return 0.0
        top = b["box_top"] if b["boxed"] else 0.0
        if i == 0:
            return (b["before"] if b["forced"] else 0.0) + top
        prev = self.block(self.pages[p][i - 1])
        if b["boxed"] and prev["boxed"]:
            top = 0.0
        return max(prev["after"], b["before"]) + top

    def height(self, pc, gap):
        b = self.block(pc)
        bottom = b["box_bottom"] if b["boxed"] and pc.hi == len(b["lines"]) else 0.0
        return gap + sum(b["lines"][pc.lo:pc.hi]) + bottom

    def used(self, p, upto=None):
        page = self.pages[p]
        return sum(self.height(page[j], self.gap(p, j)) for j in range(len(page) if upto is None else upto))

    def body(self, p):
        return self.block(self.pages[p][0])["body"] if self.pages[p] else float("inf")

    def move_on(self, pc):
        """pc and what follows it on its page go to the next page's top."""
        p, i = self.where(pc)
        tail = self.pages[p][i:]
        del self.pages[p][i:]
        if p + 1 == len(self.pages):
            self.pages.append([])
        self.pages[p + 1][0:0] = tail
        for x in self.pages[p + 1]:
            x.valid = False

    def may_follow(self, pc):
        """Whether a kept piece may follow the next one: a piece not kept
        stands above it on its page."""
        p, i = self.where(pc)
        return any(not self.kept(x) for x in self.pages[p][:i + 1])

    def fits_back(self, pc, q):
        room = self.body(q) - self.used(q)
        prev_after = self.block(self.pages[q][-1])["after"] if self.pages[q] else 0.0
        x = pc
        while x is not None:
            b = self.block(x)
            if x is not pc and self.forced(x):
                return True
            lines = b["lines"][x.lo:x.hi]
            gap = 0.0 if x.lo > 0 else max(prev_after, b["before"]) + (b["box_top"] if b["boxed"] else 0.0)
            if not self.kept(x):
                return gap + sum(lines[:BACK_LINES]) <= room + SLACK
            need = gap + sum(lines) + (b["box_bottom"] if b["boxed"] else 0.0)
            if need > room + SLACK:
                return False
            room -= need
            prev_after = b["after"]
            x = self.neighbour(x, 1)
        return True

    def lay_out(self, pc):
        moved = False
        moved_on = False
        for _ in range(10000):
            if pc.valid:
                break
            p, i = self.where(pc)
            if i > 0 and self.forced(pc):
                self.move_on(pc)
                moved = moved_on = True
                continue
            if self.kept(pc) and i == len(self.pages[p]) - 1:
                nxt = self.neighbour(pc, 1)
                if nxt is not None and nxt.valid and not self.forced(nxt) and self.may_follow(pc):
                    self.move_on(pc)
                    moved = moved_on = True
                    continue
            if i == 0 and p > 0 and not moved_on and not self.forced(pc):
                q = p - 1
                while q >= 0 and not self.pages[q]:
                    q -= 1
                if q >= 0 and (q < p - 1 or self.fits_back(pc, q)):
                    self.pages[p].pop(0)
                    self.pages[q].append(pc)
                    for x in self.pages[p]:
                        x.valid = False
                    moved = True
                    continue
            top, gap, body = self.used(p, i), self.gap(p, i), self.body(p)
            if top + self.height(pc, gap) <= body + SLACK:
                pc.valid = True
                nxt = self.neighbour(pc, 1) if self.kept(pc) else None
                if nxt is not None and not nxt.valid:
                    self.lay_out(nxt)
                continue
            lines = self.block(pc)["lines"]
            fit = 0
            while pc.lo + fit < pc.hi and sum(lines[pc.lo:pc.lo + fit + 1]) <= body - top - gap + SLACK:
                fit += 1
            if i == 0:
                fit = max(fit, 1)
            if (i == 0 or not (self.kept(pc) or self.block(pc)["together"])) and 0 < fit < pc.hi - pc.lo:
                rest = Piece(pc.b, pc.lo + fit, pc.hi)
                pc.hi = pc.lo + fit
                self.pages[p].insert(i + 1, rest)
                self.move_on(rest)
                pc.valid = True
            elif i > 0:
                self.move_on(pc)
                moved = moved_on = True
            else:
                pc.valid = True  # opens its page and cannot split: it stands over the bottom
        if moved:
            before = self.neighbour(pc, -1)
            if before is not None and self.kept(before) and self.where(before)[1] > 0:
                before.valid = False

    def run(self):
        """The page (from 1) of each paragraph's first line."""
        while True:
            todo = next((x for page in self.pages for x in page if not x.valid), None)
            if todo is None:
                break
            self.lay_out(todo)
        return {x.b: p + 1 for p, page in enumerate(self.pages) for x in page if x.lo == 0}


def squeeze(text):
    return re.sub(r"\s+", "", text)


def shown_pages(pdf, blocks):
    """LibreOffice's page of each paragraph whose first line's text is
    found, in order, in the PDF's text."""
    pages = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                           check=True).stdout.split("\f")
    starts, text = [], ""
    for page in pages:
        starts.append(len(text))
        text += squeeze(page)
    at, shown = 0, {}
    for i, b in enumerate(blocks):
        key = squeeze(b["texts"][0].replace("|", ""))[:25]
        if len(key) < 4 or "\ufffc" in key:
            continue
        found = text.find(key, at)
        if found < 0 or found - at > 3000:
            continue
        at = found + len(key)
        shown[i] = bisect.bisect_right(starts, found)
    return shown


def heading_pages(pdf, blocks):
    """(paragraph, LibreOffice's page) of each heading in the PDF's outline."""
    items, _ = measure.outline(pdf)
    texts = [squeeze("".join(t.replace("|", "") for t in b["texts"])) for b in blocks]
    out, k = [], 0
    for text, page in items:
        want = squeeze(text)
        j = k
        while want and j < len(blocks) and (blocks[j]["toc"] or texts[j] != want):
            j += 1
        if want and j < len(blocks):
            out.append((j, page))
            k = j + 1
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("-v", action="store_true", help="a line for every document")
    args = ap.parse_args()
    names = sorted(f[:-6] for f in os.listdir(args.folder)
                   if f.endswith(".trace") and os.path.exists(os.path.join(args.folder, f[:-6] + ".pdf")))
    totals = dict(docs=0, replay_docs=0, model_docs=0, heads=0, replay_heads=0, model_heads=0)
    for name in names:
        base = os.path.join(args.folder, name)
        blocks = read_blocks(base + ".trace")
        if not blocks:
            continue
        replay = Replay(blocks).run()
        shown = shown_pages(base + ".pdf", blocks)
        apart_r = next((i for i in sorted(shown) if replay.get(i) != shown[i]), None)
        apart_m = next((i for i in sorted(shown) if blocks[i]["model_page"] != shown[i]), None)
        totals["docs"] += 1
        totals["replay_docs"] += apart_r is None
        totals["model_docs"] += apart_m is None
        for j, page in heading_pages(base + ".pdf", blocks):
            totals["heads"] += 1
            totals["replay_heads"] += replay.get(j) == page
            totals["model_heads"] += blocks[j]["model_page"] == page

        def say(i, page):
            return "alike" if i is None else "paragraph %d on %d, LibreOffice %d (%s)" % (
                i, page, shown[i], blocks[i]["texts"][0][:30])
        if args.v or apart_r is not None or apart_m is not None:
            print("%-10s replay: %s" % (name, say(apart_r, replay.get(apart_r))))
            print("%-10s model:  %s" % ("", say(apart_m, apart_m is not None and blocks[apart_m]["model_page"])))
    print("documents laid out alike: replay %(replay_docs)d, model %(model_docs)d of %(docs)d" % totals)
    print("headings on LibreOffice's page: replay %(replay_heads)d, model %(model_heads)d of %(heads)d" % totals)
    return 0


if __name__ == "__main__":
    sys.exit(main())
