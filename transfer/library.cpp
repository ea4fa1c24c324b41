// libqvsocket: the transfer library's class table.
#include "ftp/qvftp.h"
#include "http/qvhttp.h"
#include "qv/component.h"

QV_LIBRARY("qvsocket", "Quorvel HTTP/FTP socket library", "{7C4E2A10-3B5D-4F61-9A27-1E8D6C0B0000}",
           QV_CLASS(qvsocket::QvHttp, "qvHTTP", "{7C4E2A10-3B5D-4F61-9A27-1E8D6C0B1001}"),
           QV_CLASS(qvsocket::QvFtp, "qvFTP", "{7C4E2A10-3B5D-4F61-9A27-1E8D6C0B1002}"))
