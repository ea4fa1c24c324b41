-- A Lua function as the handler of a keyboard hook's KeyDown event: it
-- withholds "a" (virtual-key code 65) and lists every key it saw. The hook
-- raises the event on its own thread; the handler runs while the script
-- sleeps. Driven by the test through handshake.lua.
local handshake = dofile(arg[0]:match("(.*/)") .. "handshake.lua")

local hook = CreateObject("qvwinmed.KeyboardHook")
local seen = {}
ConnectEvent(hook, "KeyDown", function(VKey, scanCode, ExtendedKey, AltDown, Injected, Cancel)
  seen[#seen + 1] = VKey .. (Injected and "i" or "")
  if VKey == 65 then return true end
end)
hook:ToggleHook(13, 1)
handshake.ready()
handshake.wait_for_release()
hook:ToggleHook(13, 1)
print(table.concat(seen, " "))
