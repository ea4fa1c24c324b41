-- The first thing to run: creates every class by its programmatic name,
-- calls it late bound and prints what it did.
--   tools/demo.sh            (or: build/bin/qv run examples/demo.lua)

local function section(title) print(("\n== %s"):format(title)) end

section("qvhelper.GUID")
local guid = CreateObject("qvhelper.GUID")
print("Generate()            -> " .. guid:Generate())

section("qvhelper.TimeHelper (zone from TZ or /etc/localtime)")
local time = CreateObject("qvhelper.TimeHelper")
print("GetStandardTimeBias() -> " .. time:GetStandardTimeBias())
print("GetDaylightTimeBias() -> " .. time:GetDaylightTimeBias())
print("GetCurrentTimeBias()  -> " .. time:GetCurrentTimeBias())
print("GetCurrentGMTDate()   -> " .. time:GetCurrentGMTDate())
print("GetCurrentTimeZone()  -> " .. time:GetCurrentTimeZone())

section("qvhelper.Crypt")
local crypt = CreateObject("qvhelper.Crypt")
local secret = crypt:EnCrypt("Survey 42: Zoë", "k3y")
print(("EnCrypt('Survey 42: Zoë', 'k3y') -> %d characters"):format(utf8.len(secret)))
print("DeCrypt(that, 'k3y')  -> " .. crypt:DeCrypt(secret, "k3y"))

section("qvhelper.Web")
if os.getenv("QV_DEMO_BROWSER") then
  local web = CreateObject("qvhelper.Web")
  print("OpenBrowser(https://example.org/) -> " .. tostring(web:OpenBrowser("https://example.org/")))
else
  print("not opening a browser (set QV_DEMO_BROWSER=1 to try OpenBrowser)")
end

section("qvxmlmed.qvxmlhelper")
local xml = CreateObject("qvxmlmed.qvxmlhelper")
print("EncodeXMLGlyphs('Tom & \"Zoë\" <co>') -> " .. xml:EncodeXMLGlyphs('Tom & "Zoë" <co>'))
print("EncodeXMLElement('NAME', 'Zoë')      -> " .. xml:EncodeXMLElement("NAME", "Zoë"))
print("EncodeXMLAttribute('ID', '5')        -> " .. xml:EncodeXMLAttribute("ID", "5"))

section("errors are values")
local ok, err = pcall(CreateObject, "no.Such")
print("CreateObject('no.Such') -> " .. tostring(err))

section("qvsocket.qvHTTP")
local http = CreateObject("qvsocket.qvHTTP")
print("GetFile before SetConnection -> " .. http:GetFile("/tmp/qv-demo.txt", "/index.html"))
