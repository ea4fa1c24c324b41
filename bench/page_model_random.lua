-- Writes a random document of simple paragraphs through Word.Application,
-- for bench/page_model_random.py.
--
--   qv run page_model_random.lua OUT.docx SEED PICTURE [SHAPE]
--
-- Every paragraph opens with a marker "P<n>" (n counts up from 1), so the
-- page LibreOffice puts it on can be read from its PDF. The mix: one-line
-- 36-point paragraphs, 12-point paragraphs of one to four lines, the
-- picture, short keep-with-next chains (one to six kept paragraphs of one
-- or two lines, 12 or 18 point, then a plain one), long chains (20 to 60
-- kept one-line paragraphs) and 24-point paragraphs.
--
-- With SHAPE the document is the one SHAPE describes instead, for trying a
-- single layout question: items separated by ";", each
-- COUNTxSIZE[k][p][S][B][bBEFORE][aAFTER]:LINES, that many paragraphs of
-- SIZE-point text of LINES lines (0: an empty paragraph, which has no
-- marker), kept with the next when "k" is there, holding the picture
-- (after the text) when "p" is, starting with a page break when "S" is
-- and ending with one when "B" is, with BEFORE and AFTER points of space.
-- "44x12:1;1x12k:1;1x12:2" is 44 one-line paragraphs, a kept one, and one
-- of two lines.
local out, seed, picture, shape = arg[1], tonumber(arg[2]), arg[3], arg[4]
math.randomseed(seed)
local R = math.random
local word = CreateObject("Word.Application")
local doc = word.Documents:Add()
local sel = word.Selection
local id = 0

local function para(size, keep, lines, before, after, with_picture, page_break, break_first)
  sel.Font.Size = size
  sel.ParagraphFormat.KeepWithNext = keep
  sel.ParagraphFormat.SpaceBefore = before or 0
  sel.ParagraphFormat.SpaceAfter = after or 0
  if break_first then sel:InsertBreak(7) end
  if lines > 0 then
    id = id + 1
    local text = "P" .. id
    for _ = 2, lines do text = text .. string.rep(" word", size > 20 and 6 or 16) end
    -- A shaped document's paragraph shows where it ends too.
    if shape and lines > 1 then text = text .. " E" .. id end
    sel:TypeText(text)
  end
  if with_picture then sel.InlineShapes:AddPicture(picture, false, true) end
  if page_break then sel:InsertBreak(7) end
  sel:TypeParagraph()
end

if shape then
  for item in string.gmatch(shape, "[^;]+") do
    local count, size, flags, lines = string.match(item, "^(%d+)x(%d+)([kpSBab%d]*):(%d+)$")
    if not count then error("page_model_random.lua: bad item \"" .. item .. "\" in " .. shape) end
    for _ = 1, tonumber(count) do
      para(tonumber(size), flags:find("k") ~= nil, tonumber(lines),
           tonumber(flags:match("b(%d+)") or "0"), tonumber(flags:match("a(%d+)") or "0"),
           flags:find("p") ~= nil, flags:find("B") ~= nil, flags:find("S") ~= nil)
    end
  end
  doc:SaveAs(out)
  word:Quit()
  return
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
