"""Writes survey answers as an SPSS system file through qvspsmed.qvSPSS.

    python3 examples/export_sav.py [OUT.sav]

Opens in SPSS, PSPP (`pspp-convert OUT.sav out.csv`) and ReadStat.
"""
import sys

import quorvel

answers = [  # respondent, satisfaction 1-5, comment
    (1, 5, "Great service"),
    (2, 3, ""),
    (3, 4, "Quick delivery, friendly staff"),
]

out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/qv-survey.sav"
spss = quorvel.CreateObject("qvspsmed.qvSPSS")


def check(code):
    """qvSPSS returns the I/O module's result code: 0 is success, below 0 a warning."""
    if code > 0:
        raise SystemExit(f"qvSPSS failed with code {code}")


check(spss.OpenWrite(out))
check(spss.SetVarName("id", 0))              # 0 numeric
check(spss.SetVarName("q1", 0))
check(spss.SetVarName("comment", 200))       # a string 200 bytes wide
check(spss.SetVarLabel("q1", "How satisfied are you?"))
for value, label in [(1, "Not at all"), (3, "Somewhat"), (5, "Very satisfied")]:
    check(spss.SetVarNValueLabel("q1", value, label))
check(spss.SetVarPrintFormat("id", 5, 0, 4))  # F4.0
check(spss.SetVarPrintFormat("q1", 5, 0, 1))  # F1.0
check(spss.SetIDString("Customer survey"))
check(spss.CommitHeader())
for respondent, satisfaction, comment in answers:
    check(spss.SetValueNumeric("id", respondent))
    check(spss.SetValueNumeric("q1", satisfaction))
    check(spss.SetValueChar("comment", comment))
    check(spss.CommitCaseRecord())
check(spss.CloseWrite())
print(f"wrote {len(answers)} cases to {out}")
