-- The handshake of a script with the test that drives it, through files in
-- the folder given as the script's first argument: the script creates
-- "ready" when it is set up; the test creates "release" when the script may
-- go on. Loaded with dofile; returns the two steps.
local folder = arg[1]

local function exists(name)
  local f = io.open(folder .. "/" .. name)
  if f then f:close() end
  return f ~= nil
end

return {
  ready = function() io.open(folder .. "/ready", "w"):close() end,
  -- Sleeps (so that event handlers run) until the test says to go on.
  wait_for_release = function()
    while not exists("release") do Sleep(20) end
  end,
}
