// libqvhelper: the helper library's class table.
#include "kiosk/kiosk.h"
#include "logger/logger.h"
#include "qv/component.h"
#include "settings/preference_loader.h"
#include "settings/registry.h"
#include "timezone/time_helper.h"
#include "utilities/crypt.h"
#include "utilities/guid_generator.h"
#include "utilities/web.h"

QV_LIBRARY("qvhelper", "Quorvel helper library", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E0000}",
           QV_CLASS(qvhelper::TimeHelper, "TimeHelper", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1001}"),
           QV_CLASS(qvhelper::GuidGenerator, "GUID", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1002}"),
           QV_CLASS(qvhelper::Web, "Web", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1003}"),
           QV_CLASS(qvhelper::Crypt, "Crypt", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1004}"),
           QV_CLASS(qvhelper::Registry, "Registry", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1005}"),
           QV_CLASS(qvhelper::PreferenceLoader, "PreferenceLoader",
                    "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1006}"),
           QV_CLASS(qvhelper::Logger, "Logger", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1007}"),
           QV_CLASS(qvhelper::Kiosk, "kiosk", "{5B0F3C21-7A11-4C62-8E90-2D4C0A5E1008}"))
