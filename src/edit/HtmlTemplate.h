// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The page the editor starts with: a small HTML 4.01 document that already carries the head
// code and the body attribute.
class HtmlTemplate
{
public:
    static QStringList newDocumentLines(const QStringList &headLines, const QString &bodyAttribute);
};
