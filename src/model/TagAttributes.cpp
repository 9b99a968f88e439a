// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagAttributes.h"

std::optional<TagAttributes::Attribute> TagAttributes::next()
{
    while (!atEnd() && (isSpace(current()) || current() == u'/'))
        ++m_pos;
    if (atEnd() || current() == u'>')
        return std::nullopt;

    Attribute attribute;
    for (;; ++m_pos) {
        if (atEnd())
            return std::nullopt;
        const char16_t c = current();
        if (c == u'=' && !attribute.name.isEmpty()) {
            ++m_pos;
            return value(std::move(attribute));
        }
        if (isSpace(c))
            break;
        if (c == u'/' || c == u'>')
            return attribute;
        attribute.name += QChar(lower(c));
    }
    while (!atEnd() && isSpace(current()))
        ++m_pos;
    if (atEnd() || current() != u'=')
        return attribute;
    ++m_pos;
    return value(std::move(attribute));
}

std::optional<TagAttributes::Attribute> TagAttributes::value(Attribute attribute)
{
    while (!atEnd() && isSpace(current()))
        ++m_pos;
    if (atEnd())
        return std::nullopt;
    attribute.valueStart = attribute.valueEnd = m_pos;
    const char16_t quote = current();
    if (quote == u'"' || quote == u'\'') {
        const qsizetype end = m_text.indexOf(QChar(quote), m_pos + 1);
        if (end < 0) {
            m_pos = m_text.size();
            return std::nullopt;
        }
        attribute.valueStart = m_pos + 1;
        attribute.valueEnd = end;
        m_pos = end + 1;
        return attribute;
    }
    // An unquoted value runs to a space or the tag's end; right before '>' it is empty.
    while (!atEnd() && !isSpace(current()) && current() != u'>')
        ++m_pos;
    if (atEnd())
        return std::nullopt;
    attribute.valueEnd = m_pos;
    return attribute;
}
