"""Builds a small survey report as a Word document through qvofcmed.WordReport.

    python3 examples/word_report.py [OUT.docx]

The report library writes like a person typing: each call adds its piece at
the insertion point. It logs a failure to qvofcmed.log in the current
folder and carries on, so the script checks the file it asked for.
"""
import os
import sys

import quorvel

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/qv-survey-report.docx")

report = quorvel.CreateObject("qvofcmed.WordReport")
if not report.Connected:
    raise SystemExit("the word-processing engine could not be started")
report.AddDoc()
report.QVAddTitle("Customer Satisfaction Survey")
report.QVAddTOC()
report.QVPageBreak()
report.QVHeading1("Results")
report.QVNormal("312 customers answered between 1 and 14 March.")
report.QVQuestion("Q1. How satisfied were you with our service?")
report.QVList2A("Very satisfied", "(go to Q3)")
report.QVList2A("Not satisfied", "(go to Q2)")
report.QVCommentsHeader()
report.QVHeading1("Comments")
report.QVNormal("Quick delivery, friendly staff.")
report.SaveAs(out)
report.Quit()

if not os.path.exists(out):
    raise SystemExit(f"no report was written; see qvofcmed.log in {os.getcwd()}")
print(f"wrote {out}")
