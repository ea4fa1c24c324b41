-- Saves one document again and again under one name, for the kill test.
--   qv run save_document.lua FILE.docx PARAGRAPHS SAVES
-- Every save is the same text, ending with the paragraph END-OF-DOCUMENT.
local file, paragraphs, saves = arg[1], tonumber(arg[2]), tonumber(arg[3])
local word = CreateObject("Word.Application")
local doc = word.Documents:Add()
local sel = word.Selection
for i = 1, paragraphs do
  sel:TypeText(string.format("Paragraph %d: %s", i, string.rep("survey text ", 20)))
  sel:TypeParagraph()
end
sel:TypeText("END-OF-DOCUMENT")
for _ = 1, saves do doc:SaveAs(file) end
word:Quit()
