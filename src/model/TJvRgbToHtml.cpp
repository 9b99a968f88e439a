// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvRgbToHtml.h"

void TJvRgbToHtml::setRgbColor(TColor color)
{
    m_rgbColor = color;
    m_htmlText = toHtml(color);
}

QString TJvRgbToHtml::toHtml(TColor color)
{
    const TColor rgb = colorToRgb(color);
    return QStringLiteral("%1%2%3")
        .arg(redOf(rgb), 2, 16, QLatin1Char('0'))
        .arg(greenOf(rgb), 2, 16, QLatin1Char('0'))
        .arg(blueOf(rgb), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString faderColorFromHtml(const QString &htmlColor)
{
    // Only plain hex digits form a number here, as with a "$" prefixed integer literal;
    // anything else (empty text, a sign, a "0x" prefix, spaces) falls back to zero.
    static constexpr int maxDigits = 8;
    bool ok = !htmlColor.isEmpty() && htmlColor.size() <= maxDigits;
    for (const QChar c : htmlColor) {
        if (!ok)
            break;
        const char16_t u = c.toLower().unicode();
        ok = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
    }
    const quint32 value = ok ? htmlColor.toUInt(nullptr, 16) : 0;
    return QString::number(value);
}
