// libqvxmlmed: the XML document library's class table.
#include "encoder/xml_helper.h"
#include "qv/component.h"

QV_LIBRARY("qvxmlmed", "Quorvel XML mediation library", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810000}",
           QV_CLASS(qvxmlmed::XmlHelper, "qvxmlhelper", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811301}"))
