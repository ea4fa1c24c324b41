-- A contact record as a host script uses it, through `qv run`: a new record,
-- the two names set, the full name read back, and the record written out
-- with the values escaped. Exits with an error on the first mismatch.
local function check(got, want)
  if got ~= want then error(("got %q, want %q"):format(tostring(got), tostring(want)), 2) end
end

local contact = CreateObject("qvxmlmed.qvxmlcmicontact")
check(contact:Load(""), 1)
contact.FirstName = "Ann & Bo"
contact.LastName = "<Lee>"
check(contact.Name, "Ann & Bo <Lee>")
check(contact.FirstName, "Ann & Bo")
print(contact.XML)
check(contact.XML,
  "<CONTACT><ID/><SALUTATION/><TITLE/><COMPANY/>" ..
  "<FIRSTNAME>Ann &amp; Bo</FIRSTNAME><LASTNAME>&lt;Lee&gt;</LASTNAME>" ..
  "<ADDRESS1/><ADDRESS2/><CITY/><STATE/><ZIP/><PHONE/><FAX/><EMAIL/>" ..
  "<USERDEFINED1/><USERDEFINED2/><USERDEFINED3/><USERDEFINED4/></CONTACT>\n")

-- Only the last name: no leading space.
contact.FirstName = ""
check(contact.Name, "<Lee>")

-- A record without a FAX element: get and let fail with 91, nothing changes.
check(contact:Load("<CONTACT><FIRSTNAME>Cy</FIRSTNAME><LASTNAME>Ek</LASTNAME></CONTACT>"), 1)
local before = contact.XML
local ok, err = pcall(function() return contact.Fax end)
check(ok, false)
check(err.number, 91)
ok, err = pcall(function() contact.Fax = "555" end)
check(err.number, 91)
check(contact.XML, before)

-- A list read item by item.
local list = CreateObject("qvxmlmed.qvxmlcmicontactlist")
check(list:Load('<CONTACTS><CONTACT ID="c1">Ann</CONTACT><CONTACT ID="c2">Bo</CONTACT></CONTACTS>'), 1)
check(list:SelectElements("CONTACT"), 2)
check(list:SelectElementID(2), "c2")
check(list:SelectElementText(1), "Ann")
check(list:SelectElementText(3), "")
ok, err = pcall(function() return list:SelectElements("CONTACTS/") end)
check(err.number, -2147467259)
check(err.source, "libxml2")
