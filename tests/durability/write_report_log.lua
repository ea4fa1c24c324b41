-- Makes the report library log numbered failures to qvofcmed.log in the
-- current folder, for the kill test: each picture named is missing.
--   qv run write_report_log.lua FIRST LAST
local report = CreateObject("qvofcmed.WordReport")
report:AddDoc()
local filler = string.rep("x", 200)
for i = tonumber(arg[1]), tonumber(arg[2]) do
  report:QVAddPicture(string.format("line %d %s.png", i, filler))
end
report:Quit()
