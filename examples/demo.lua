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

section("qvhelper.kiosk (through qvwinmed's keyboard hook)")
print("hooks work on: " .. CreateObject("qvwinmed.HookLibrary").Implementation)
if os.getenv("QV_DEMO_KIOSK") then
  local ok, kiosk = pcall(CreateObject, "qvhelper.kiosk")
  if ok then
    print("keyboard locked (Alt+Tab, Ctrl+Esc, Super) and panels hidden for 5 seconds")
    Sleep(5000)
    kiosk = nil
    collectgarbage()
    print("released: keys and panels are back")
  else
    print("no kiosk: " .. tostring(kiosk))
  end
else
  print("not locking the keyboard (set QV_DEMO_KIOSK=1 to try a kiosk for 5 seconds)")
end

section("qvxmlmed.qvxmlhelper")
local xml = CreateObject("qvxmlmed.qvxmlhelper")
print("EncodeXMLGlyphs('Tom & \"Zoë\" <co>') -> " .. xml:EncodeXMLGlyphs('Tom & "Zoë" <co>'))
print("EncodeXMLElement('NAME', 'Zoë')      -> " .. xml:EncodeXMLElement("NAME", "Zoë"))
print("EncodeXMLAttribute('ID', '5')        -> " .. xml:EncodeXMLAttribute("ID", "5"))

section("qvxmlmed.qvxmlcmicontact")
local contact = CreateObject("qvxmlmed.qvxmlcmicontact")
print("Load('')              -> " .. contact:Load(""))
contact.FirstName = "Zoë"
contact.LastName = "Smith & Sons"
print("Name                  -> " .. contact.Name)
print("XML                   -> " .. (contact.XML:gsub("\n$", "")))

section("qvxmlmed.qvxmlcmigrouplist")
local groups = CreateObject("qvxmlmed.qvxmlcmigrouplist")
groups:Load('<GROUPS><GROUP ID="g1"><NAME>Board</NAME></GROUP><GROUP ID="g2"><NAME>Staff</NAME></GROUP></GROUPS>')
for i = 1, groups:SelectElements("GROUP") do
  print(("item %d: SelectElementID -> %s, SelectElementTypedValue('NAME') -> %s")
    :format(i, groups:SelectElementID(i), groups:SelectElementTypedValue(i, "NAME")))
end

section("qvxmlmed.qvXMLVorn")
local vorn = CreateObject("qvxmlmed.qvXMLVorn")
vorn:LoadXML("<SITE><ACCOUNT><USER>ann</USER><PLAN>basic</PLAN></ACCOUNT></SITE>")
vorn.XMLRootNode = "ACCOUNT"
print("GetElement('PLAN')    -> " .. vorn:GetElement("PLAN"))
local bad = select(2, pcall(function() return vorn:SelectSingleNodeTypedValue("//[") end))
print("SelectSingleNodeTypedValue('//[') -> " .. tostring(bad))

section("qvxmlmed.qvxmlsurvey")
local path = os.tmpname()
local f = assert(io.open(path, "w"))
f:write("<survey><name>Staff survey</name><question><text>How are you?</text></question></survey>")
f:close()
local survey = CreateObject("qvxmlmed.qvxmlsurvey")
print("Load(file)            -> " .. survey:Load(path))
print("Name()                -> " .. survey:Name())
print("SelectElements('question') -> " .. survey:SelectElements("question"))
print("SelectElementTypedValue(1, 'text') -> " .. survey:SelectElementTypedValue(1, "text"))
os.remove(path)

section("errors are values")
local ok, err = pcall(CreateObject, "no.Such")
print("CreateObject('no.Such') -> " .. tostring(err))

section("qvsocket.qvHTTP")
local http = CreateObject("qvsocket.qvHTTP")
print("GetFile before SetConnection -> " .. http:GetFile("/tmp/qv-demo.txt", "/index.html"))

section("Word.Application (the word-processing engine)")
local word = CreateObject("Word.Application")
local doc = word.Documents:Add()
local sel = word.Selection
sel:TypeText("Survey report")
sel.Style = -2                                   -- Heading 1
sel:TypeParagraph()
sel:TypeText("Q1. Did you enjoy the visit? ")
sel.Font.Bold = 9999998                          -- wdToggle
sel:TypeText("(go to Q2)")
sel.Font.Bold = 9999998
sel:TypeParagraph()
-- A table of contents at the start, with page numbers from the page model.
sel:HomeKey(6)                                   -- wdStory
doc.TablesOfContents:Add(sel.Range, true, 1, 4)
local folder = os.getenv("TMPDIR") or "/tmp"
doc:SaveAs(folder .. "/qv-demo-report")
print("SaveAs(" .. folder .. "/qv-demo-report) -> " .. doc.FullName ..
      (" (%d page)"):format(doc:ComputeStatistics(2)))
word:Quit()
local _, quit_err = pcall(function() return word.Visible end)
print("after Quit: " .. tostring(quit_err))

section("qvhelper.Registry (tools/demo.sh uses a scratch registry)")
local HKCU, REG_SZ, REG_DWORD = -2147483647, 1, 4
local reg = CreateObject("qvhelper.Registry")
reg.ClassKey = HKCU
reg.SectionKey = "Software\\Quorvel\\Demo"
reg.ValueKey = "Greeting"
reg.ValueType = REG_SZ
reg.Value = "Home is %HOME%"             -- two "%": stored as REG_EXPAND_SZ
print("Value (expanded)      -> " .. tostring(reg.Value))
print("ValueType after read  -> " .. reg.ValueType)
reg.ValueKey = "Count"
reg.ValueType = REG_DWORD
reg.Value = 42
local _, names, count = reg:EnumerateValues({}, 0)
print(("EnumerateValues       -> %d: %s, %s"):format(count, names[1], names[2]))
reg.SectionKey = "Software\\Quorvel\\Missing"
reg.Default = "(default)"
print("missing value         -> " .. reg.Value)
local ok, err = pcall(function() return reg:DeleteKey() end)
print("DeleteKey on missing  -> " .. tostring(err))

section("qvhelper.PreferenceLoader")
local prefs = CreateObject("qvhelper.PreferenceLoader")
print("Protocol, PortNumber  -> " .. prefs.Protocol .. ", " .. prefs.PortNumber)
prefs.Protocol = " ftp "
print("after Protocol=' ftp ' -> " .. prefs.Protocol .. ", " .. prefs.PortNumber)
prefs.Protocol = "HTTP"
print("ConnectURL            -> " .. prefs.ConnectURL)
print("ErrorLogFileName      -> " .. prefs.ErrorLogFileName)

section("qvhelper.Logger")
local logger = CreateObject("qvhelper.Logger")
logger:WriteLog("demo started")
local _, failure = pcall(CreateObject, "no.Such")
logger:LogError(failure)                 -- a caught error is an error object
for line in io.lines(prefs.ErrorLogFileName) do print("log: " .. line:gsub("\r$", "")) end

section("qvvrnmed.VornClient (no server here: the transfer fails as documented)")
local client = CreateObject("qvvrnmed.VornClient")
local r = client:UploadFileToSite("/tmp/Survey 1.qvs", "{00000000-0000-0000-0000-000000000001}")
print(("before SetConnection  -> Success %d, VornConnectionMade %s, %q"):format(
  r.Success, tostring(r.VornConnectionMade), r.ExceptionMessage))
r:Load(5)
print("Load(5)               -> Success " .. r.Success .. ", message kept: " .. r.ExceptionMessage)
r:Load1()
print(("Load1()               -> Success %d, %s, %q"):format(r.Success, tostring(r.VornConnectionMade),
  r.ExceptionMessage))
