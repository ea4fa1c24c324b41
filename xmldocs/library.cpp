// libqvxmlmed: the XML document library's class table.
#include "documents/generic_document.h"
#include "documents/survey_document.h"
#include "encoder/xml_helper.h"
#include "qv/component.h"
#include "records/contact_record.h"
#include "records/group_record.h"
#include "records/record_lists.h"

QV_LIBRARY("qvxmlmed", "Quorvel XML mediation library", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70810000}",
           QV_CLASS(qvxmlmed::SurveyDocument, "qvxmlsurvey", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811101}"),
           QV_CLASS(qvxmlmed::GroupRecord, "qvxmlcmigroup", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811202}"),
           QV_CLASS(qvxmlmed::ContactRecord, "qvxmlcmicontact", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811201}"),
           QV_CLASS(qvxmlmed::GroupList, "qvxmlcmigrouplist", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811204}"),
           QV_CLASS(qvxmlmed::ContactList, "qvxmlcmicontactlist", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811203}"),
           QV_CLASS(qvxmlmed::XmlHelper, "qvxmlhelper", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811301}"),
           QV_CLASS(qvxmlmed::GenericDocument, "qvXMLVorn", "{7C3D1E52-2B6F-4F1A-A3C4-5E6F70811102}"))
