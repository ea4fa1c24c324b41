-- Writes a small survey report through the word-processing engine, the way
-- the report library drives it: a heading, a shaded question, a response
-- with a bold branch text, a bold-underlined label, a section break to a
-- new page, and a save.
--   qv run examples/word_report.lua [FILE.docx]
local wdStyleNormal, wdStyleHeading1, wdStyleHeading4, wdStyleList2 = -1, -2, -5, -51
local wdToggle, wdUnderlineSingle, wdUnderlineNone = 9999998, 1, 0
local wdWord, wdLine, wdExtend = 2, 5, 1
local wdTexture10Percent, wdSectionBreakNextPage = 100, 2

local file = arg[1] or (os.getenv("TMPDIR") or "/tmp") .. "/qv-word-report.docx"

local word = CreateObject("Word.Application")
word.Visible = false
local doc = word.Documents:Add()
local sel = word.Selection

-- Typing as the report does: the text, then the proofing mark.
local function type(text)
  sel:TypeText(text)
  sel.NoProofing = true
end

type("Customer Satisfaction Survey")
sel.Style = wdStyleHeading1
sel:TypeParagraph()

sel:TypeParagraph()
sel.Style = wdStyleHeading4
sel.ParagraphFormat.Shading.Texture = wdTexture10Percent
type("Q1. How satisfied were you with our service?")
sel:TypeParagraph()

sel.Style = wdStyleList2
type("[   ] ")
type("Very satisfied")
sel.Font.Bold = wdToggle
type(" (go to Q3)")
sel.Font.Bold = wdToggle
sel:TypeParagraph()

type("Comments/Notes:")
sel.ParagraphFormat.SpaceBefore = 6
sel.ParagraphFormat.KeepWithNext = true
sel:MoveLeft(wdWord, 4, wdExtend)
sel.Font.Underline = wdUnderlineSingle
sel.Font.Bold = true
sel:EndKey(wdLine)
sel:TypeParagraph()
sel.Font.Underline = wdUnderlineNone
sel.Font.Bold = false

sel:InsertBreak(wdSectionBreakNextPage)
sel.Style = wdStyleNormal
type("The second section starts on a new page.")

doc:SaveAs(file)
print(("saved %s (%d sections)"):format(doc.FullName, doc.Sections.Count))
word:Quit()
