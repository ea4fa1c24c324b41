// libqvofcmed: the Word report library's class table.
#include "qv/component.h"
#include "report/word_report.h"

QV_LIBRARY("qvofcmed", "Quorvel Microsoft Office mediation library",
           "{5B1E7C24-93A0-4F6D-8E21-0A4C6D9F0000}",
           QV_CLASS(qvofcmed::WordReport, "WordReport", "{5B1E7C24-93A0-4F6D-8E21-0A4C6D9F1001}"))
