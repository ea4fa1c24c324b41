-- Generates a survey report for the page-number accuracy measurement
-- (word_toc_accuracy.py): the report library's calls with varied content
-- (questions of one to three lines, two to seven responses, long paragraphs,
-- labels, page breaks, pictures), from a fixed seed so runs repeat.
--   qv run bench/word_toc_accuracy.lua OUT.docx QUESTIONS SEED PICTURE
local file, questions, seed, picture = arg[1], tonumber(arg[2]), tonumber(arg[3]), arg[4]
math.randomseed(seed)
local R = math.random

local words = {"service", "staff", "quality", "price", "delivery", "support", "website",
               "order", "product", "experience", "friendly", "quickly", "value", "clean",
               "helpful", "recommend", "again", "overall", "visit", "waiting", "time"}
local function sentence(n)
  local t = {}
  for i = 1, n do t[i] = words[R(#words)] end
  t[1] = t[1]:sub(1, 1):upper() .. t[1]:sub(2)
  return table.concat(t, " ")
end

local word = CreateObject("Word.Application")
local doc = word.Documents:Add()
local sel = word.Selection
local function type(text) sel:TypeText(text); sel.NoProofing = true end
local function heading(style, text) type(text); sel.Style = style; sel:TypeParagraph() end

-- Title page, as QVAddTitle writes it.
sel.Font.Name = "Arial"; sel.ParagraphFormat.Alignment = 1
sel.Font.Size = 24; sel.Font.Bold = true
for _ = 1, 4 do sel:TypeParagraph() end
type("Survey Report " .. seed)
sel:TypeParagraph(); sel:TypeParagraph()
sel.ParagraphFormat.Alignment = 1
sel.Font.Size = 18; sel.Font.Bold = true; sel.Font.Italic = true
sel:TypeText("Published: 01/02/03")
sel.Font.Bold = false; sel.Font.Italic = false
sel:TypeParagraph(); sel:InsertBreak(2); sel:TypeText(" "); sel.Style = -1; sel:InsertBreak(2)

local part = 0
for n = 1, questions do
  if n == 1 or R(12) == 1 then
    part = part + 1
    if n > 1 and R(2) == 1 then sel.Style = -1; sel:InsertBreak(7) end
    heading(-2, ("Part %d %s"):format(part, sentence(R(1, 4))))
    if R(2) == 1 then heading(-1, sentence(R(10, 70)) .. ".") end
    if R(3) == 1 then
      heading(-3, ("Topic %d.%d"):format(part, R(9)))
    end
    type(("Section %d"):format(part)); sel.Style = -4
    local b = sel.ParagraphFormat.Borders
    b.Enable = true; b.DistanceFromTop = 1; b.DistanceFromLeft = 4
    b.DistanceFromBottom = 1; b.DistanceFromRight = 4; b.Shadow = true
    sel:TypeParagraph()
  end
  if picture and R(25) == 1 then
    sel.InlineShapes:AddPicture(picture, false, true); sel:TypeParagraph()
  end
  sel:TypeParagraph(); sel.Style = -5; sel.ParagraphFormat.Shading.Texture = 100
  type(("Q%d. %s?"):format(n, sentence(R(3, 30)))); sel:TypeParagraph()
  for a = 1, R(2, 7) do
    sel.Style = -51
    type("[   ] "); type(sentence(R(1, 12)))
    sel.Font.Bold = 9999998
    if R(3) == 1 then type((" (go to Q%d)"):format(n + 1)) end
    sel.Font.Bold = 9999998
    sel:TypeParagraph()
  end
  if R(2) == 1 then
    type("Comments/Notes:"); sel.ParagraphFormat.SpaceBefore = 6
    sel.ParagraphFormat.KeepWithNext = true; sel:MoveLeft(2, 4, 1)
    sel.Font.Underline = 1; sel.Font.Bold = true; sel:EndKey(5); sel:TypeParagraph()
    sel.Font.Underline = 0; sel.Font.Bold = false
    for _ = 1, R(0, 3) do sel:TypeParagraph() end
  end
  if R(4) == 1 then heading(-6, ("Scoring %d"):format(n)) end
  if R(5) == 1 then heading(-1, sentence(R(5, 90)) .. ".") end
end

sel:GoTo(0, 1, 2, "")
sel.Document.TablesOfContents:Add(sel.Range, true, 1, 4, nil, nil, true, true, "")
sel.Document.TablesOfContents:Item(1).TabLeader = 0
sel.Document.TablesOfContents.Format = 3
sel:GoTo(0, 1, 1, "")
local view = doc.ActiveWindow.ActivePane.View
view.SeekView = 9; view:NextHeaderFooter()
sel.HeaderFooter.LinkToPrevious = not sel.HeaderFooter.LinkToPrevious
view:NextHeaderFooter()
sel.Fields:Add(sel.Range, 31); sel:TypeText("\t\t"); sel.Fields:Add(sel.Range, 33)
view.SeekView = 0
view.SeekView = 9; view.SeekView = 10
sel.Range.ParagraphFormat.Alignment = 1; type("Survey report footer"); view.SeekView = 0
doc:SaveAs(file)
word:Quit()
