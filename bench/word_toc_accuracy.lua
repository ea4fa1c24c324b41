-- Generates a survey report for the page-number accuracy measurement
-- (word_toc_accuracy.py), from a fixed seed so runs repeat:
--   qv run bench/word_toc_accuracy.lua OUT.docx QUESTIONS SEED PICTURES MODE
-- MODE "report" writes everything through qvofcmed.WordReport, as the
-- survey application does; MODE "word" makes the same calls on
-- Word.Application directly and adds what the report library cannot: a
-- header of several lines and material filled up to the page bottom (the
-- engine's own page count tells where a page ends).
-- PICTURES is a folder holding logo.png, wide.png, tall.png (taller than
-- the space usually left on a page) and huge.png (scaled down to the full
-- height of the text area).
-- The content varies what reports hold: questions of one to many lines,
-- responses with long unbreakable tokens (part numbers, e-mail addresses,
-- bare URLs, long compound words), accented, Greek, Cyrillic and CJK text,
-- very long headings that wrap in the contents, empty headings, Heading 5,
-- labels kept with the next paragraph, blank paragraphs, page breaks
-- (also typed into an empty paragraph), pictures.
local file, questions, seed, pictures, mode = arg[1], tonumber(arg[2]), tonumber(arg[3]), arg[4],
    arg[5] or "word"
math.randomseed(seed)
local R = math.random
local function pick(t) return t[R(#t)] end
local function chance(n) return R(n) == 1 end

local words = {"service", "staff", "quality", "price", "delivery", "support", "website",
               "order", "product", "experience", "friendly", "quickly", "value", "clean",
               "helpful", "recommend", "again", "overall", "visit", "waiting", "time", "a",
               "the", "of", "satisfaction", "communication", "professional", "appointment"}
local accented = {"café", "naïve", "Zürich", "São", "Paulo", "façade", "Ærøskøbing", "Łódź",
                  "Ørsted", "crème", "brûlée", "résumé", "Málaga", "Köln", "déjà", "señor"}
local greek = {"Ελληνικά", "καλημέρα", "ευχαριστώ", "ποιότητα", "εξυπηρέτηση", "τιμή",
               "παράδοση", "προσωπικό", "γρήγορα"}
local cyrillic = {"качество", "обслуживание", "доставка", "спасибо", "цена", "персонал",
                  "быстро", "рекомендую", "опыт"}
local cjk = {"顧客満足度", "品質", "配送が遅い", "サービス", "スタッフ", "価格", "服务", "质量",
             "非常满意", "推荐", "直接", "스태프", "서비스", "가격"}
local compounds = {"Donaudampfschiffahrtsgesellschaftskapitän",
                   "Rindfleischetikettierungsüberwachungsaufgabenübertragungsgesetz",
                   "antidisestablishmentarianism", "pneumonoultramicroscopicsilicovolcanoconiosis"}

-- This report's mix of scripts: most reports are English with a little
-- else; some lean on one other script.
local mix = {accented = R(0, 3), greek = R(0, 2), cyrillic = R(0, 2), cjk = R(0, 2), tokens = R(1, 4)}
if chance(3) then mix[pick({"accented", "greek", "cyrillic", "cjk"})] = 8 end

local function hex(n)
  local t = {}
  for i = 1, n do
    local k = R(16)
    t[i] = ("0123456789ABCDEF"):sub(k, k)
  end
  return table.concat(t)
end
local function digits(n)
  local t = {}
  for i = 1, n do t[i] = tostring(R(0, 9)) end
  return table.concat(t)
end

-- Long tokens a response may hold.
local function token()
  local k = R(10)
  if k == 1 then return ("SKU-%s-%s"):format(digits(R(6, 14)), hex(4))
  elseif k == 2 then
    return ("%s.%s-%s@%s-mail.com"):format(pick(words), pick(words), pick(words), pick(words))
  elseif k == 3 then
    return ("https://www.example-%s.com/%s/%s?id=%s&lang=en-GB"):format(pick(words), pick(words),
        pick(words), digits(5))
  elseif k == 4 then
    local t = {"https://survey.example.com"}
    for _ = 1, R(4, 12) do t[#t + 1] = pick(words) .. (chance(3) and ("-" .. digits(R(1, 4))) or "") end
    return table.concat(t, "/") .. "?session=" .. hex(R(8, 32))
  elseif k == 5 then return pick(compounds)
  elseif k == 6 then return ("+1-555-%s-%s"):format(digits(3), digits(4))
  elseif k == 7 then return ("ISBN-978-%d-%s-%s-%d"):format(R(0, 9), digits(2), digits(6), R(0, 9))
  elseif k == 8 then return ("%s-of-the-%s"):format(pick(words), pick(words))
  elseif k == 9 then return ("/var/lib/%s/%s/%s.txt"):format(pick(words), pick(words), pick(words))
  else return ("2023-%02d-%02d"):format(R(12), R(28)) end
end

local function cjk_run(n)
  local t = {}
  for i = 1, n do t[i] = pick(cjk) end
  return table.concat(t, chance(2) and "、" or "") .. (chance(2) and "。" or "")
end

local function sentence(n)
  local t = {}
  for i = 1, n do
    local r = R(40)
    if r <= mix.accented then t[i] = pick(accented)
    elseif r <= mix.accented + mix.greek then t[i] = pick(greek)
    elseif r <= mix.accented + mix.greek + mix.cyrillic then t[i] = pick(cyrillic)
    elseif r <= mix.accented + mix.greek + mix.cyrillic + mix.cjk then t[i] = cjk_run(R(1, 6))
    elseif r <= mix.accented + mix.greek + mix.cyrillic + mix.cjk + mix.tokens then t[i] = token()
    else t[i] = pick(words) end
  end
  if t[1]:match("^%l") then t[1] = t[1]:sub(1, 1):upper() .. t[1]:sub(2) end
  return table.concat(t, " ")
end

-- A heading's text: mostly short, sometimes long enough to wrap in the
-- contents, sometimes with a token or in another script, sometimes empty.
local function heading_text(label)
  local r = R(20)
  if r == 1 then return "" end
  if r <= 3 then return label .. " " .. sentence(R(12, 40)) end
  if r == 4 then return label .. " " .. token() .. " " .. token() end
  return label .. " " .. sentence(R(1, 5))
end

-- The report's operations: through the report library, or the same calls
-- on Word.Application.
local report, word, sel, doc
if mode == "report" then
  report = CreateObject("qvofcmed.WordReport")
  report:AddDoc()
else
  word = CreateObject("Word.Application")
  doc = word.Documents:Add()
  sel = word.Selection
  local function type(text) sel:TypeText(text); sel.NoProofing = true end
  local function style_line(style, text) type(text); sel.Style = style; sel:TypeParagraph() end
  local function label(text, underline)
    type(text); sel.ParagraphFormat.SpaceBefore = 6; sel.ParagraphFormat.KeepWithNext = true
    sel:MoveLeft(2, 4, 1); sel.Font.Underline = underline; sel.Font.Bold = true; sel:EndKey(5)
    sel:TypeParagraph(); sel.Font.Underline = 0; sel.Font.Bold = false
  end
  report = {}
  function report:QVAddTitle(title)
    sel.Font.Name = "Arial"; sel.ParagraphFormat.Alignment = 1
    sel.Font.Size = 24; sel.Font.Bold = true
    for _ = 1, 4 do sel:TypeParagraph() end
    type(title); sel:TypeParagraph(); sel:TypeParagraph()
    sel.ParagraphFormat.Alignment = 1
    sel.Font.Size = 18; sel.Font.Bold = true; sel.Font.Italic = true
    sel:TypeText("Published: 01/02/03")
    sel.Font.Bold = false; sel.Font.Italic = false
    sel:TypeParagraph(); sel:InsertBreak(2); sel:TypeText(" "); sel.Style = -1; sel:InsertBreak(2)
  end
  for level = 1, 5 do
    report["QVHeading" .. level] = function(_, text) style_line(-1 - level, text) end
  end
  function report:QVNormal(text) style_line(-1, text) end
  function report:QVSection(text)
    type(text); sel.Style = -4
    local b = sel.ParagraphFormat.Borders
    b.Enable = true; b.DistanceFromTop = 1; b.DistanceFromLeft = 4
    b.DistanceFromBottom = 1; b.DistanceFromRight = 4; b.Shadow = true
    sel:TypeParagraph()
  end
  function report:QVQuestion(text)
    sel:TypeParagraph(); sel.Style = -5; sel.ParagraphFormat.Shading.Texture = 100
    type(text); sel:TypeParagraph()
  end
  function report:QVQuestion1(text)
    type(text); sel.Style = -5; sel.ParagraphFormat.Shading.Texture = 100; sel:TypeParagraph()
  end
  function report:QVList2(text) sel.Style = -51; sel.Font.Bold = 9999998; type(text); sel.Font.Bold = 9999998 end
  function report:QVList2A(response, branch)
    sel.Style = -51
    local font = sel.Font.Name
    sel.Font.Name = "Wingdings"; sel:TypeText("\u{A8}  "); sel.Font.Name = font
    type(response); sel.Font.Bold = 9999998; type(branch); sel.Font.Bold = 9999998
    sel:TypeParagraph()
  end
  function report:QVList2B(response, branch)
    sel.Style = -51; type("[   ] "); type(response)
    sel.Font.Bold = 9999998; type(branch); sel.Font.Bold = 9999998
    sel:TypeParagraph()
  end
  function report:QVTypeParagraph(n) for _ = 1, n do sel:TypeParagraph() end end
  function report:QVCommentsHeader() label("Comments/Notes:", 1) end
  function report:QVScoringResponseHeader() label("Preferred Response:", 1) end
  function report:QVBold(text) label(text, 0) end
  function report:QVBoldUnderlined(text) label(text, 1) end
  function report:QVCommentsHeader1(text)
    sel.Font.Underline = 1; sel.Font.Bold = true
    type('Comments/Notes for "'); type(text .. '":')
    sel.ParagraphFormat.SpaceBefore = 6; sel.ParagraphFormat.KeepWithNext = true
    sel:TypeParagraph(); sel.Font.Underline = 0; sel.Font.Bold = false
  end
  function report:QVPageBreak() sel.Style = -1; sel:InsertBreak(7) end
  function report:QVPageBreak1() sel:InsertBreak(7) end
  function report:QVAddPicture(path) sel.InlineShapes:AddPicture(path, false, true); sel:TypeParagraph() end
  function report:QVAddTOC()
    sel:GoTo(0, 1, 2, "")
    sel.Document.TablesOfContents:Add(sel.Range, true, 1, 4, nil, nil, true, true, "")
    sel.Document.TablesOfContents:Item(1).TabLeader = 0
    sel.Document.TablesOfContents.Format = 3
  end
  function report:QVAddHeader()
    sel:GoTo(0, 1, 1, "")
    local view = doc.ActiveWindow.ActivePane.View
    view.SeekView = 9; view:NextHeaderFooter()
    sel.HeaderFooter.LinkToPrevious = not sel.HeaderFooter.LinkToPrevious
    view:NextHeaderFooter()
    sel.Fields:Add(sel.Range, 31); sel:TypeText("\t\t"); sel.Fields:Add(sel.Range, 33)
    -- More header lines than the report library writes: the header then
    -- reaches into the body's space.
    for _ = 2, R(1, 4) do
      sel:TypeParagraph(); type(sentence(R(2, 14)))
    end
    view.SeekView = 0
  end
  function report:QVAddFooter(text)
    local view = word.ActiveWindow.ActivePane.View
    view.SeekView = 9; view.SeekView = 10
    sel.Range.ParagraphFormat.Alignment = 1; type(text)
    view.SeekView = 0
  end
  function report:SaveAs(path) doc:SaveAs(path) end
  function report:Quit() word:Quit() end
end

-- Fills the page with blank paragraphs (or lines of text) up to its
-- bottom, as the engine counts pages, so that what comes next meets the
-- page end. Only with Word.Application at hand.
local function fill_to_bottom(text)
  if not doc then return end
  local pages = doc:ComputeStatistics(2)
  for _ = 1, 80 do
    if text then sel:TypeText(text) end
    sel:TypeParagraph()
    if doc:ComputeStatistics(2) > pages then
      sel:TypeBackspace()
      if text then for _ = 1, #text do sel:TypeBackspace() end end
      return
    end
  end
end

local function picture()
  local r = R(10)
  if r <= 5 then return pictures .. "/logo.png" end
  if r <= 7 then return pictures .. "/wide.png" end
  if r <= 9 then return pictures .. "/tall.png" end
  return pictures .. "/huge.png"
end

report:QVAddTitle("Survey Report " .. seed)

local part = 0
for n = 1, questions do
  if n == 1 or chance(10) then
    part = part + 1
    if n > 1 and chance(2) then
      if chance(3) then report:QVTypeParagraph(R(1, 3)) end
      if chance(2) then report:QVPageBreak() else report:QVPageBreak1() end
    end
    report:QVHeading1(heading_text(("Part %d"):format(part)))
    if chance(2) then report:QVNormal(sentence(R(10, 90)) .. ".") end
    if chance(3) then report:QVHeading2(heading_text(("Topic %d.%d"):format(part, R(9)))) end
    if chance(6) then report:QVHeading3(heading_text(("Area %d"):format(part))) end
    if chance(5) then report:QVAddPicture(picture()) end
    report:QVSection(heading_text(("Section %d"):format(part)))
  end
  if chance(20) then fill_to_bottom(chance(2) and sentence(R(1, 5)) or nil) end
  if chance(25) then report:QVAddPicture(picture()) end
  local q = ("Q%d. %s?"):format(n, sentence(R(3, 40)))
  if chance(6) then
    report:QVList2(sentence(R(1, 3)) .. " ")
    report:QVQuestion1(q)
  else
    report:QVQuestion(q)
  end
  if chance(8) then report:QVHeading4(heading_text(("Note %d"):format(n))) end
  for _ = 1, R(2, 7) do
    local response = sentence(R(1, 14))
    local branch = chance(3) and (" (go to Q%d)"):format(n + 1) or ""
    if chance(2) then report:QVList2A(response, branch) else report:QVList2B(response, branch) end
  end
  local r = R(8)
  if r == 1 then report:QVCommentsHeader(); report:QVTypeParagraph(R(0, 4))
  elseif r == 2 then report:QVCommentsHeader1(("Q%d"):format(n)); report:QVNormal(sentence(R(5, 60)))
  elseif r == 3 then report:QVBold(sentence(R(1, 8))); report:QVNormal(sentence(R(3, 40)))
  elseif r == 4 then report:QVBoldUnderlined(sentence(R(1, 8))); report:QVScoringResponseHeader()
    report:QVNormal(sentence(R(1, 10)))
  end
  if chance(5) then report:QVHeading5(heading_text(("Scoring %d"):format(n))) end
  if chance(6) then report:QVNormal(sentence(R(5, 120)) .. ".") end
  if chance(30) then
    if chance(2) then fill_to_bottom() end
    if chance(2) then report:QVPageBreak() else report:QVPageBreak1() end
  end
end

report:QVAddTOC()
report:QVAddHeader()
report:QVAddFooter(chance(3) and sentence(R(8, 30)) or "Survey report " .. seed)
report:SaveAs(file)
report:Quit()
