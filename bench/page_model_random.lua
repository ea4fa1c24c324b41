-- Writes a random document of simple paragraphs through Word.Application,
-- for bench/page_model_random.py.
--
--   qv run page_model_random.lua OUT.docx SEED PICTURE
--
-- Every paragraph opens with a marker "P<n>" (n counts up from 1), so the
-- page LibreOffice puts it on can be read from its PDF. The mix: one-line
-- 36-point paragraphs, 12-point paragraphs of one to four lines, the
-- picture, short keep-with-next chains (one to six kept paragraphs of one
-- or two lines, 12 or 18 point, then a plain one), long chains (20 to 60
-- kept one-line paragraphs) and 24-point paragraphs.
local out, seed, picture = arg[1], tonumber(arg[2]), arg[3]
math.randomseed(seed)
local R = math.random
local word = CreateObject("Word.Application")
local doc = word.Documents:Add()
local sel = word.Selection
local id = 0

local function para(size, keep, lines)
  id = id + 1
  sel.Font.Size = size
  sel.ParagraphFormat.KeepWithNext = keep
  local text = "P" .. id
  for _ = 2, lines do text = text .. string.rep(" word", size > 20 and 6 or 16) end
  sel:TypeText(text)
  sel:TypeParagraph()
end

local count = R(120, 260)
while id < count do
  local k = R(100)
  if k <= 30 then
    para(36, false, 1)
  elseif k <= 50 then
    para(12, false, R(1, 4))
  elseif k <= 58 then
    sel.Font.Size = 12
    sel.ParagraphFormat.KeepWithNext = false
    sel.InlineShapes:AddPicture(picture, false, true)
    sel:TypeParagraph()
  elseif k <= 85 then
    for _ = 1, R(1, 6) do para(R(2) == 1 and 18 or 12, true, R(1, 2)) end
    para(12, false, R(1, 3))
  elseif k <= 92 then
    for _ = 1, R(20, 60) do para(12, true, 1) end
    para(12, false, 1)
  else
    para(24, false, R(1, 2))
  end
end
doc:SaveAs(out)
word:Quit()
