#!/usr/bin/python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/TARGET/.

Run with Debian's /usr/bin/python3 (Pillow for the pictures) from the top of
the repository. Seeds are real inputs of each parser, small (libFuzzer
mutates small inputs best); inputs that once crashed a target sit beside
them as regress-* files and are never regenerated.
"""

import io
import os
import random
import struct

from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- ftp_listing: first byte = size of the pieces the text arrives in ---
listings = {
    "mlsd": "type=cdir;modify=20240131211500;perm=flcdmpe; .\r\n"
            "type=pdir;modify=20240131211500;perm=flcdmpe; ..\r\n"
            "type=file;size=1830;modify=20240131211500;perm=adfrw; R0001.WSR\r\n"
            "type=file;size=12;modify=20240131211500; notes with blanks.txt\r\n"
            "type=dir;modify=20240131211500;perm=flcdmpe; archive\r\n"
            "Type=File;Size=7;UNIX.mode=0644; r0002.wsr\r\n",
    "unix": "total 12\r\n"
            "drwxr-xr-x    2 ftp      ftp          4096 Jan 31 21:15 archive\r\n"
            "-rw-r--r--    1 ftp      ftp          1830 Jan 31 21:15 R0001.WSR\r\n"
            "-rw-r--r--    1 ftp      ftp            12 Feb  2  2023 notes with blanks.txt\r\n"
            "lrwxrwxrwx    1 ftp      ftp             9 Jan 31 21:15 latest.WSR -> R0001.WSR\r\n"
            "-rw-r--r--    1 1000     1000          7 Dec 24 09:00 R0002.wsr\r\n",
    "unix_nogroup": "-rw-r--r--  1 owner  1830 Jan 31 21:15 R0001.WSR\n"
                    "drwxr-xr-x  3 owner  4096 Mar  1  2022 old\n",
    "dos": "01-31-24  09:15PM       <DIR>          archive\r\n"
           "01-31-24  09:15PM                 1830 R0001.WSR\r\n"
           "02/02/2023  11:00AM               12 notes with blanks.txt\r\n",
    "hostile": "type=file;size=1; ../x.WSR\r\n"
               "type=file;size=1; ..\\y.WSR\r\n"
               "type=file;size=1; /etc/z.WSR\r\n"
               "-rw-r--r-- 1 a b 1 Jan 1 12:00 a\rb.WSR\r\n",
}
for name, text in listings.items():
    put("ftp_listing", name, b"\x10" + text.encode())
    put("ftp_listing", name + "_bytewise", b"\x00" + text.encode())

# --- reg_import ---
with open(os.path.join(os.path.dirname(ROOT), "..", "platform", "registry", "testdata",
                       "windows_export.reg"), "rb") as f:
    put("reg_import", "windows_export_v5", f.read())
regedit4 = ("REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvel\\Default]\r\n"
            "\"Protocol\"=\"FTP\"\r\n"
            "\"PortNumber\"=dword:00000015\r\n"
            "@=\"default \\\"quoted\\\" \\\\ back\"\r\n"
            "\"Data\"=hex:01,02,ff,\\\r\n  00,10\r\n"
            "\"Path\"=hex(2):25,55,53,45,52,25,00\r\n"
            "\"List\"=hex(7):61,00,62,00,00\r\n"
            "\"Big\"=hex(b):01,00,00,00,00,00,00,80\r\n"
            "\"Gone\"=-\r\n"
            "; a comment\r\n\r\n"
            "[-HKEY_CURRENT_USER\\Software\\Old]\r\n\r\n"
            "[HKCR\\.qvs]\r\n@=\"Quorvel.Survey\"\r\n")
put("reg_import", "regedit4", regedit4.encode("cp1252"))
put("reg_import", "regedit4_cp1252", ("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Caf\xe9]\r\n"
                                      "\"Name\"=\"Zo\xeb\"\r\n").encode("cp1252"))
v5 = regedit4.replace("REGEDIT4", "Windows Registry Editor Version 5.00")
v5 = v5.replace("hex(2):25,55,53,45,52,25,00", "hex(2):25,00,55,00,53,00,45,00,52,00,25,00,00,00")
v5 = v5.replace("hex(7):61,00,62,00,00", "hex(7):61,00,00,00,62,00,00,00,00,00")
put("reg_import", "version5", b"\xff\xfe" + v5.encode("utf-16-le"))
put("reg_import", "utf8_bom", b"\xef\xbb\xbf" + "REGEDIT4\r\n[HKU\\.DEFAULT\\Zoë]\r\n\"ü\"=\"ß\"\r\n".encode())

# --- variant_text: an even first byte converts the text, an odd one makes
# --- late-bound calls from the bytes ---
for i, text in enumerate(["123", "&HFFFF", "&h7fffffff", "&O777", "1.5E+10", "-2.5", " 32767.5 ",
                          "True", " false ", "1D3", "0.000001", "4.94065645841247E-324",
                          "1.79769313486232E+308", "12/31/1999", "abc", "", "&H", "1e309"]):
    put("variant_text", "text%02d" % i, b"\x00" + text.encode())
rng = random.Random(18)
for i in range(6):
    put("variant_text", "calls%02d" % i, bytes([1]) + bytes(rng.randrange(256) for _ in range(120)))

# --- xml_document ---
docs = {
    "survey": '<?xml version="1.0" encoding="UTF-8"?>\n'
              '<SURVEY><ID>9</ID><NAME>Customer survey</NAME>'
              '<QUESTIONS><QUESTION id="1" type="scale">How satisfied?</QUESTION>'
              '<QUESTION id="2">Comments</QUESTION></QUESTIONS></SURVEY>\n'
              '<?q //QUESTION[@id="2"]?>',
    "contact": "<CONTACT><ID>c1</ID><SALUTATION>Ms</SALUTATION><TITLE/><COMPANY>Acme &amp; Co"
               "</COMPANY><FIRSTNAME>Zo\u00eb</FIRSTNAME><LASTNAME>Lee</LASTNAME><ADDRESS1/>"
               "<ADDRESS2/><CITY/><STATE/><ZIP/><PHONE/><FAX/><EMAIL>zoe@example.org</EMAIL>"
               "<USERDEFINED1/><USERDEFINED2/><USERDEFINED3/><USERDEFINED4/></CONTACT>",
    "grouplist": '<GROUPLIST><GROUP><ID>1</ID><PARENTID/><DESCRIPTION>All</DESCRIPTION>'
                 '<NAME>Everyone</NAME><MEMBERS><M NAME="Ann" ID="a1">Ann <b>Lee</b></M></MEMBERS>'
                 '</GROUP><GROUP><ID>2</ID><PARENTID>1</PARENTID><NAME>Some</NAME></GROUP>'
                 '</GROUPLIST>',
    "dtd": '<?xml version="1.0"?>\n<!DOCTYPE ROOT [\n<!ELEMENT ROOT (ITEM*)>\n'
           '<!ELEMENT ITEM (#PCDATA)>\n<!ATTLIST ITEM id ID #REQUIRED>\n'
           '<!ENTITY who "the respondent">\n]>\n'
           '<ROOT><ITEM id="a">&who;</ITEM><ITEM id="b">two</ITEM></ROOT>',
    "namespaces": '<r:ROOT xmlns:r="urn:quorvel:r" xmlns="urn:default"><r:A x="1">'
                  '<B r:y="2"><![CDATA[<not markup>]]></B><!-- note --></r:A></r:ROOT>'
                  '<?q //*[local-name()="B"]/@*?><?q /r:ROOT?>',
    "external": '<?xml version="1.0"?>\n<!DOCTYPE R [<!ENTITY e SYSTEM "file:///etc/passwd">'
                '<!ENTITY % p SYSTEM "http://example.org/x.dtd">]><R>&e;</R>',
    "vorn": '<VORN><FILES><FILE name="a.wsr" size="10"/><FILE name="b.wsr" size="0"/></FILES>'
            '<STATUS>1</STATUS></VORN><?q count(//FILE)?><?q //FILE[2]/@name?>',
}
for name, text in docs.items():
    put("xml_document", name, text)

# --- picture_header ---
def picture(fmt, size, **info):
    out = io.BytesIO()
    Image.new("RGB", size, (30, 120, 200)).save(out, fmt, **info)
    return out.getvalue()

put("picture_header", "png_dpi", picture("PNG", (3, 2), dpi=(300, 300)))
put("picture_header", "png_plain", picture("PNG", (1, 1)))
put("picture_header", "jpeg_jfif", picture("JPEG", (4, 3), dpi=(72, 72)))
put("picture_header", "gif", picture("GIF", (2, 5)))
put("picture_header", "bmp", picture("BMP", (3, 3), dpi=(96, 96)))
with open(os.path.join(os.path.dirname(ROOT), "..", "examples", "survey-logo.png"), "rb") as f:
    put("picture_header", "survey_logo", f.read())
# A header claiming more pixels than a picture may have.
png = bytearray(picture("PNG", (1, 1)))
png[16:24] = struct.pack(">II", 100000, 100000)
put("picture_header", "png_huge_claim", bytes(png))

# --- sav_input: "{" first is a dictionary, else CSV ---
put("sav_input", "survey.csv", "id,q1,comment\r\n1,5,\"fine, thanks\"\r\n2,,\"said \"\"no\"\"\"\r\n"
                                "3,1,\"two\r\nlines\"\r\n")
put("sav_input", "bom_lf.csv", "\ufeffname,age\nZo\u00eb,41\n\n\u00c5sa,-7\n")
put("sav_input", "decimals.csv", "x,y\n1.5,2\n-3,4e2\n")
put("sav_input", "dictionary.json",
    '{\n  "variables": {\n'
    '    "q1":      {"label": "How satisfied are you?", "format": "F1.0",\n'
    '                "values": {"1": "Not at all", "5": "Very"}},\n'
    '    "visit":   {"label": "Date of visit", "type": "numeric", "format": "DATE11"},\n'
    '    "comment": {"label": "Comments", "type": "string", "width": 500}\n  }\n}\n')
put("sav_input", "dictionary_bad.json", '{"variables": {"q1": {"lable": "typo", "width": 0}}}')

# --- http_response: first byte even = download, odd = upload ---
replies = {
    "ok": "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 13\r\n\r\nR0001,5,fine\n",
    "chunked": "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
    "http10": "HTTP/1.0 200 OK\r\nServer: fixture\r\n\r\nuntil the connection closes",
    "not_found": "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found",
    "continue": "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n",
    "redirect": "HTTP/1.1 302 Found\r\nLocation: http://example.org/\r\nContent-Length: 0\r\n\r\n",
    "auth": "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"site\"\r\n"
            "Authorization: Basic echo\r\nContent-Length: 0\r\n\r\n",
    "short": "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\ntoo short",
    "gzip": "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd",
}
for name, text in replies.items():
    put("http_response", name + "_get", b"\x00" + text.encode())
    put("http_response", name + "_post", b"\x01" + text.encode())

# --- invoke: calls decoded from bytes; random starting points ---
for i in range(8):
    put("invoke", "calls%02d" % i, bytes(rng.randrange(256) for _ in range(300)))
