// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The code viewer's code as the editor takes it in when it opens: the head code's lines, the
// body attribute, and the modern code (empty when the settings have none).
struct ViewerCode
{
    QStringList headLines;
    QString bodyAttribute;
    QString modernCode;
};
