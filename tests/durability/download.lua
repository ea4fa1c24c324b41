-- Downloads one file over HTTP or FTP through qvsocket, for the kill test.
--   qv run download.lua http PORT RESOURCE FILE
--   qv run download.lua ftp PORT USER PASSWORD DIRECTORY FOLDER
-- Exits 1 when the transfer fails.
if arg[1] == "http" then
  local http = CreateObject("qvsocket.qvHTTP")
  assert(http:SetConnection("127.0.0.1", tonumber(arg[2]), 30, "", 0, "", "", false, false, "", "") > 0)
  assert(http:GetFile(arg[4], arg[3]) == 0)
else
  local ftp = CreateObject("qvsocket.qvFTP")
  assert(ftp:Connect("127.0.0.1", tonumber(arg[2]), 30, arg[3], arg[4], "", true) > 0)
  assert(ftp:GetFiles(arg[5]) >= 1)
  assert(ftp:GetFile(arg[6], 1) ~= "")
  ftp:Disconnect(0)
end
