-- A survey report laid out as the report library lays one out: a title
-- page, a table of contents, a header with the date and the page number, a
-- footer, a body of headings and questions with one picture, page breaks.
-- Every call is one the report library makes on Word, in its order.
--   qv run examples/word_survey_report.lua [FILE.docx] [QUESTIONS]
local file = arg[1] or (os.getenv("TMPDIR") or "/tmp") .. "/qv-survey-report.docx"
local questions = tonumber(arg[2] or "10")
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local picture = here .. "survey-logo.png"

local wdStyleNormal, wdStyleHeading1, wdStyleHeading2, wdStyleHeading3 = -1, -2, -3, -4
local wdStyleHeading4, wdStyleHeading5, wdStyleList2 = -5, -6, -51
local wdToggle, wdUnderlineSingle, wdUnderlineNone = 9999998, 1, 0
local wdWord, wdLine, wdExtend, wdStory = 2, 5, 1, 6
local wdSectionBreakNextPage, wdPageBreak = 2, 7
local wdGoToSection, wdGoToFirst = 0, 1
local wdNormalView, wdOutlineView, wdPrintView = 1, 2, 3
local wdSeekMainDocument, wdSeekCurrentPageHeader, wdSeekCurrentPageFooter = 0, 9, 10
local wdFieldDate, wdFieldPage, wdTabLeaderSpaces, wdTOCFancy = 31, 33, 0, 3

local word = CreateObject("Word.Application")
word.Visible = false
word.Options.AllowFastSave = false
word.Options.CheckSpellingAsYouType = false
word.Options.CheckGrammarAsYouType = false
local doc = word.Documents:Add()
word.ActiveWindow.ActivePane.View.Zoom.Percentage = 100
local sel = word.Selection

local function type(text) sel:TypeText(text); sel.NoProofing = true end
local function heading(style, text) type(text); sel.Style = style; sel:TypeParagraph() end

local function add_title(title)
  sel.Font.Name = "Arial"
  sel.ParagraphFormat.Alignment = 1
  sel.Font.Size = 24; sel.Font.Bold = true
  for _ = 1, 4 do sel:TypeParagraph() end
  type(title)
  sel:TypeParagraph(); sel:TypeParagraph()
  sel.ParagraphFormat.Alignment = 1
  sel.Font.Size = 18; sel.Font.Bold = true; sel.Font.Italic = true
  sel:TypeText("Published: " .. os.date("%m/%d/%y"))
  sel.Font.Bold = false; sel.Font.Italic = false
  sel:TypeParagraph()
  sel:InsertBreak(wdSectionBreakNextPage)
  sel:TypeText(" ")
  sel.Style = wdStyleNormal
  sel:InsertBreak(wdSectionBreakNextPage)
end

local function add_toc()
  sel:GoTo(wdGoToSection, wdGoToFirst, 2, "")
  local d = sel.Document
  d.TablesOfContents:Add(sel.Range, true, 1, 4, nil, nil, true, true, "")
  sel.Document.TablesOfContents:Item(1).TabLeader = wdTabLeaderSpaces
  sel.Document.TablesOfContents.Format = wdTOCFancy
  sel.NoProofing = true
end

local function add_header()
  sel:GoTo(wdGoToSection, wdGoToFirst, 1, "")
  if doc.ActiveWindow.View.SplitSpecial ~= 0 then doc.ActiveWindow.Panes:Item(2):Close() end
  if doc.ActiveWindow.ActivePane.View.Type == wdNormalView or
     doc.ActiveWindow.ActivePane.View.Type == wdOutlineView then
    doc.ActiveWindow.ActivePane.View.Type = wdPrintView
  end
  doc.ActiveWindow.ActivePane.View.SeekView = wdSeekCurrentPageHeader
  doc.ActiveWindow.ActivePane.View:NextHeaderFooter()
  sel.HeaderFooter.LinkToPrevious = not sel.HeaderFooter.LinkToPrevious
  doc.ActiveWindow.ActivePane.View:NextHeaderFooter()
  sel.Fields:Add(sel.Range, wdFieldDate)
  sel:TypeText("\t\t")
  sel.Fields:Add(sel.Range, wdFieldPage)
  word.ActiveWindow.ActivePane.View.SeekView = wdSeekMainDocument
end

local function add_footer(text)
  local view = word.ActiveWindow.ActivePane.View
  view.SeekView = wdSeekCurrentPageHeader
  if sel.HeaderFooter.IsHeader then view.SeekView = wdSeekCurrentPageFooter
  else view.SeekView = wdSeekCurrentPageHeader end
  sel.Range.ParagraphFormat.Alignment = 1
  type(text)
  view.SeekView = wdSeekMainDocument
end

local function add_picture(path)
  sel.InlineShapes:AddPicture(path, false, true)
  sel:TypeParagraph()
  doc:UndoClear()
end

local function page_break() sel.Style = wdStyleNormal; sel:InsertBreak(wdPageBreak) end

local function question(n, text)
  sel:TypeParagraph()
  sel.Style = wdStyleHeading4
  sel.ParagraphFormat.Shading.Texture = 100
  type(("Q%d. %s"):format(n, text))
  sel:TypeParagraph()
end

local function response(answer, branch)
  sel.Style = wdStyleList2
  type("[   ] "); type(answer)
  sel.Font.Bold = wdToggle; type(branch); sel.Font.Bold = wdToggle
  sel:TypeParagraph()
end

local function label(text)
  type(text)
  sel.ParagraphFormat.SpaceBefore = 6
  sel.ParagraphFormat.KeepWithNext = true
  sel:MoveLeft(wdWord, 4, wdExtend)
  sel.Font.Underline = wdUnderlineSingle
  sel.Font.Bold = true
  sel:EndKey(wdLine)
  sel:TypeParagraph()
  sel.Font.Underline = wdUnderlineNone
  sel.Font.Bold = false
end

add_title("Customer Satisfaction Survey")
heading(wdStyleHeading1, "Summary")
heading(wdStyleNormal, "This report lists the questions of the survey with their possible answers.")
add_picture(picture)
for n = 1, questions do
  if n % 5 == 1 then
    if n > 1 then page_break() end
    heading(wdStyleHeading2, ("Part %d"):format((n - 1) // 5 + 1))
    type(("Section %d"):format((n - 1) // 5 + 1)); sel.Style = wdStyleHeading3
    local b = sel.ParagraphFormat.Borders
    b.Enable = true; b.DistanceFromTop = 1; b.DistanceFromLeft = 4
    b.DistanceFromBottom = 1; b.DistanceFromRight = 4; b.Shadow = true
    sel:TypeParagraph()
  end
  question(n, "How satisfied were you with this part of our service?")
  response("Very satisfied", (" (go to Q%d)"):format(n + 1))
  response("Satisfied", "")
  response("Not satisfied", " (please explain)")
  label("Comments/Notes:")
  heading(wdStyleHeading5, ("Scoring for question %d"):format(n))
  sel:TypeParagraph()
end
heading(wdStyleHeading1, "Closing remarks")
heading(wdStyleNormal, "Thank you for taking part.")

add_toc()
add_header()
add_footer("Quorvel survey report - confidential")
doc:SaveAs(file)
print(("saved %s: %d sections, %d pages"):format(doc.FullName, doc.Sections.Count,
                                                doc:ComputeStatistics(2)))
word:Quit()
