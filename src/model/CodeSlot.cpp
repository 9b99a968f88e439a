// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodeSlot.h"

#include "LineText.h"

CodeSlot::CodeSlot(const QStringList &initialLines, QObject *parent)
    : QObject(parent)
    , m_text(LineText::join(initialLines))
{ }

void CodeSlot::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed();
}

void CodeSlot::addLine(const QString &line)
{
    m_text += line;
    m_text += LineText::lineBreak;
    Q_EMIT changed();
}

QStringList CodeSlot::lines() const
{
    return LineText::split(m_text);
}
