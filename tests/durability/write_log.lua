-- Appends numbered lines to the error log, for the kill test.
--   qv run write_log.lua FIRST LAST
local logger = CreateObject("qvhelper.Logger")
local filler = string.rep("x", 500)
for i = tonumber(arg[1]), tonumber(arg[2]) do
  logger:WriteLog(string.format("line %d %s", i, filler))
end
