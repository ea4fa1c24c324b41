// libqvspsmed: the SPSS export library's class table.
#include "qv/component.h"
#include "writer/qvspss.h"

QV_LIBRARY("qvspsmed", "Quorvel SPSS mediation library", "{6C1D4E82-3B5F-4A27-9C13-7E2F5A6B0000}",
           QV_CLASS(qvspsmed::qvSPSS, "qvSPSS", "{6C1D4E82-3B5F-4A27-9C13-7E2F5A6B1001}"))
