-- A kiosk as a host script holds one: created, kept while the host runs,
-- released. The test driving it says when to let go by creating the file
-- "release" in the folder given as the first argument; the script says it
-- is ready by creating "ready" there.
local folder = arg[1]

local function exists(name)
  local f = io.open(folder .. "/" .. name)
  if f then f:close() end
  return f ~= nil
end

local kiosk = CreateObject("qvhelper.kiosk")
io.open(folder .. "/ready", "w"):close()
while not exists("release") do Sleep(20) end
kiosk = nil
collectgarbage()
print("released")
