// libword: the word-processing engine, registered as Word.Application.
#include "automation/objects.h"
#include "qv/component.h"

QV_LIBRARY("Word", "Word-processing engine", "{7D3A9E40-5C21-4B8F-A6D0-000000000000}",
           QV_CLASS(word::automation::Application, "Application",
                    "{7D3A9E40-5C21-4B8F-A6D0-000000001001}"))
