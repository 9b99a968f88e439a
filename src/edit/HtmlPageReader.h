// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlDocumentFile.h"

#include <QString>
#include <QtGlobal>

// Reads and decodes the pages a document session opens, away from the session's thread and
// perhaps several at once. Without one the session reads through HtmlDocumentFile::read().
class HtmlPageReader
{
public:
    virtual ~HtmlPageReader() = default;

    virtual HtmlDocumentFile::Contents read(const QString &path) const = 0;

protected:
    HtmlPageReader() = default;
    Q_DISABLE_COPY_MOVE(HtmlPageReader)
};
