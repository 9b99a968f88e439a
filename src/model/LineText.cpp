// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineText.h"

#include <QStringEncoder>

namespace LineText {

QString join(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + lineBreak.size();
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += lineBreak;
    }
    return text;
}

QStringList split(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QByteArray toLocal8Bit(const QString &text)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

} // namespace LineText
