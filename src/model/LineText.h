// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Multi-line texts as the code slots and the files keep them: every line followed by CR LF.
namespace LineText {

inline constexpr QStringView lineBreak = u"\r\n";

// The lines each followed by CR LF.
QString join(const QStringList &lines);

// The lines of a text; CR LF, LF and a lone CR each end a line, and a break at the very end
// starts no further line.
QStringList split(const QString &text);

// Text as the system's 8-bit encoding writes it to files.
QByteArray toLocal8Bit(const QString &text);

} // namespace LineText
