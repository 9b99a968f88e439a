// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>
#include <QStringView>

// Reads the attributes of an HTML start tag as a browser's parser does: names in ASCII lower
// case, values quoted with either quote or unquoted, '/' between attributes ignored. Used where
// the program must see a tag as the browser will (a page's declared charset, the sample page's
// body colours).
class TagAttributes
{
public:
    struct Attribute
    {
        QString name;
        // The value's place in the text; both -1 for an attribute without a value.
        qsizetype valueStart = -1;
        qsizetype valueEnd = -1;

        bool hasValue() const { return valueStart >= 0; }
        QStringView value(QStringView text) const
        {
            return hasValue() ? text.sliced(valueStart, valueEnd - valueStart) : QStringView();
        }
    };

    // Reads from `position`, just past the tag's name.
    TagAttributes(QStringView text, qsizetype position)
        : m_text(text)
        , m_pos(position)
    { }

    // The next attribute; nothing at the '>' that closes the tag (position() is then at it), or
    // where the text ends inside the tag (atEnd() is then true).
    std::optional<Attribute> next();

    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }

    static bool isSpace(char16_t c)
    {
        return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
    }
    static char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c; }

private:
    char16_t current() const { return m_text[m_pos].unicode(); }
    std::optional<Attribute> value(Attribute attribute);

    QStringView m_text;
    qsizetype m_pos = 0;
};
