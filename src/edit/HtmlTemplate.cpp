// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlTemplate.h"

using namespace Qt::StringLiterals;

// Builds a new page's lines, with headLines closing the head and bodyAttribute inside the body
// tag. Both go in as given, so they must already be HTML; an empty attribute leaves just a space.
QStringList HtmlTemplate::newDocumentLines(
    const QStringList &headLines, const QString &bodyAttribute)
{
    QStringList lines {
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"_s,
        u"<html>"_s,
        u"<head>"_s,
        u"<title>Untitled Document</title>"_s,
        u"<meta http-equiv=\"Content-Type\" content=\"text/html\">"_s,
    };
    lines += headLines;
    lines += {
        u"</head>"_s,
        QString(),
        u"<body "_s + bodyAttribute + u'>',
        QString(),
        u"</body>"_s,
        u"</html>"_s,
    };
    return lines;
}
