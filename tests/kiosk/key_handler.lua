-- A Lua function as the handler of a keyboard hook's KeyDown event: it
-- withholds "a" (virtual-key code 65) and lists every key it saw. The hook
-- raises the event on its own thread; the handler runs while the script
-- sleeps. Driven like kiosk_x11.lua through the files "ready" and "release".
local folder = arg[1]

local function exists(name)
  local f = io.open(folder .. "/" .. name)
  if f then f:close() end
  return f ~= nil
end

local hook = CreateObject("qvwinmed.KeyboardHook")
local seen = {}
ConnectEvent(hook, "KeyDown", function(VKey, scanCode, ExtendedKey, AltDown, Injected, Cancel)
  seen[#seen + 1] = VKey .. (Injected and "i" or "")
  if VKey == 65 then return true end
end)
hook:ToggleHook(13, 1)
io.open(folder .. "/ready", "w"):close()
while not exists("release") do Sleep(20) end
hook:ToggleHook(13, 1)
print(table.concat(seen, " "))
