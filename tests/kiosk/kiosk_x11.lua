-- A kiosk as a host script holds one: created, kept while the host runs,
-- released. The test driving the script says when (handshake.lua).
local handshake = dofile(arg[0]:match("(.*/)") .. "handshake.lua")

local kiosk = CreateObject("qvhelper.kiosk")
handshake.ready()
handshake.wait_for_release()
kiosk = nil
collectgarbage()
print("released")
