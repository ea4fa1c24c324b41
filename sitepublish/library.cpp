// libqvvrnmed: the site publishing library's class table. The transport is
// private and not listed.
#include "client/vorn_client.h"
#include "qv/component.h"
#include "responses/responses.h"

QV_LIBRARY("qvvrnmed", "Quorvel Vorn mediation library", "{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F0000}",
           QV_CLASS(qvvrnmed::VornClient, "VornClient", "{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F1001}"),
           QV_CLASS(qvvrnmed::ClientUploadFileToSiteResponse, "ClientUploadFileToSiteResponse",
                    "{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F1002}"),
           QV_CLASS(qvvrnmed::ClientRemoveFileResponse, "ClientRemoveFileResponse",
                    "{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F1003}"),
           QV_CLASS(qvvrnmed::ServerUploadFileToSiteResponse, "ServerUploadFileToSiteResponse",
                    "{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F1004}"),
           QV_CLASS(qvvrnmed::ServerRemoveFileResponse, "ServerRemoveFileResponse",
                    "{3E9A5C71-2D4B-4A86-B1F0-6C2D8E4F1005}"))
