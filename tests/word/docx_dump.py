"""Prints what python-docx reads from a .docx, one line per item, for tests.

    S <number of sections>
    P|<style>|<text>|align=..|before=..|keep=..|bdr=..|shd=..
    R|<text>|b=..|i=..|u=..|font=..|size=..|np=..
                                     (a symbol character, w:sym, reads as
                                     {<font> <code>} in both texts)
    H|<section>|<header text>        (headers and footers that are not linked)
    F|<section>|<footer text>
    HX|<section>|<field codes>       (of those headers, ";"-separated)
    T|<style>|<entry text>|<page>    (entries of a table of contents)
    TX|<field code>                  (the table's TOC field)
    I|<width>|<height>|<content type> (inline pictures, EMU)
    U|<updateFields>                 (settings)

Values python-docx reports as None (not set) print as "-".
"""
import sys

import docx
from docx.oxml.ns import qn


def val(v):
    if v is None:
        return "-"
    if v is True:
        return "1"
    if v is False:
        return "0"
    return str(v)


def points(length):
    return "-" if length is None else ("%g" % length.pt)


def underline(u):
    if u is None:
        return "-"
    if u is True:
        return "single"
    if u is False:
        return "none"
    return str(u).split(" ")[0].split(".")[-1].lower()


def borders(ppr):
    if ppr is None:
        return "-"
    bdr = ppr.find(qn("w:pBdr"))
    if bdr is None:
        return "-"
    parts = []
    for side in ("top", "left", "bottom", "right"):
        e = bdr.find(qn("w:" + side))
        if e is None:
            parts.append(side + ":none")
            continue
        parts.append("%s:%s/%s/%s%s" % (side, e.get(qn("w:val")), e.get(qn("w:sz")),
                                        e.get(qn("w:space")),
                                        "/shadow" if e.get(qn("w:shadow")) in ("1", "true") else ""))
    return ",".join(parts)


def shading(ppr):
    if ppr is None:
        return "-"
    shd = ppr.find(qn("w:shd"))
    return "-" if shd is None else shd.get(qn("w:val"))


def esc(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def run_text(r):
    """python-docx's text of a run, with its symbol characters, which
    python-docx leaves out, as {font code}."""
    if r._r.find(qn("w:sym")) is None:
        return r.text
    parts = []
    for child in r._r:
        if child.tag == qn("w:sym"):
            parts.append("{%s %s}" % (child.get(qn("w:font")), child.get(qn("w:char"))))
        elif child.tag == qn("w:t"):
            parts.append(child.text or "")
        elif child.tag == qn("w:tab"):
            parts.append("\t")
        elif child.tag in (qn("w:br"), qn("w:cr")):
            parts.append("\n")
    return "".join(parts)


def paragraph_text(p):
    if p._p.find(".//" + qn("w:sym")) is None:
        return p.text
    return "".join(run_text(r) for r in p.runs)


def main(path):
    d = docx.Document(path)
    out = ["S %d" % len(d.sections)]
    for p in d.paragraphs:
        pf = p.paragraph_format
        ppr = p._p.pPr
        align = "-" if pf.alignment is None else str(int(pf.alignment))
        out.append("P|%s|%s|align=%s|before=%s|keep=%s|bdr=%s|shd=%s" % (
            p.style.name, esc(paragraph_text(p)), align, points(pf.space_before), val(pf.keep_with_next),
            borders(ppr), shading(ppr)))
        for r in p.runs:
            f = r.font
            out.append("R|%s|b=%s|i=%s|u=%s|font=%s|size=%s|np=%s" % (
                esc(run_text(r)), val(r.bold), val(r.italic), underline(r.underline), val(f.name),
                points(f.size), val(f.no_proof)))
    for i, s in enumerate(d.sections, 1):
        for kind, part in (("H", s.header), ("F", s.footer)):
            if not part.is_linked_to_previous:
                out.append("%s|%d|%s" % (kind, i, "\\n".join(esc(p.text) for p in part.paragraphs)))
                codes = [t.text.strip() for t in part._element.iter(qn("w:instrText"))]
                out.append("%sX|%d|%s" % (kind, i, ";".join(codes)))
    for p in d.paragraphs:
        style = p._p.pPr.find(qn("w:pStyle")) if p._p.pPr is not None else None
        if style is None or not style.get(qn("w:val")).startswith("TOC"):
            continue
        for code in p._p.iter(qn("w:instrText")):
            if code.text.strip().startswith("TOC"):
                out.append("TX|" + code.text.strip())
        texts = [t.text or "" for t in p._p.iter(qn("w:t"))]
        if len(texts) >= 2:
            out.append("T|%s|%s|%s" % (p.style.name, esc(texts[0]), texts[-1]))
    for shape in d.inline_shapes:
        blip = shape._inline.graphic.graphicData.pic.blipFill.blip
        part = d.part.related_parts[blip.embed]
        out.append("I|%d|%d|%s" % (shape.width, shape.height, part.content_type))
    update = d.settings.element.find(qn("w:updateFields"))
    if update is not None:
        out.append("U|" + update.get(qn("w:val")))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
