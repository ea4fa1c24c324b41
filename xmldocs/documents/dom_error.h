// The errors the document core raises for failures of the XML engine.
#pragma once

#include <cstdint>
#include <string>

#include "qv/error.h"
#include "qvxmlmed/document_errors.h"

namespace qvxmlmed::xml {

// kXmlEngineFailure with libxml2's message (or ours where libxml2 gives none).
qv::Error EngineFailure(std::string description);

// Out of memory (7), for an allocation libxml2 could not make.
qv::Error OutOfMemory();

}  // namespace qvxmlmed::xml
