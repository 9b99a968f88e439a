// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewTransition.h"

#include "TagAttributes.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Stands for a cut-out piece in the frame; documents that hold it themselves are not split.
constexpr QChar pieceMark = QChar(0x01);

const QStringList colorAttributes { u"bgcolor"_s, u"text"_s, u"link"_s, u"vlink"_s, u"alink"_s };

// Markup whose loading does more than this split can repeat: script in any form, comments and
// raw-text elements (which may hide tags from the parser), frames and embedded documents,
// refresh and base addresses, stylesheets from elsewhere, foreign content.
const QRegularExpression &refusedMarkup()
{
    static const QRegularExpression expression(
        uR"(<!--|<\s*(script|textarea|title|xmp|noscript|noembed|noframes|iframe|frame|frameset|object|embed|applet|plaintext|template|svg|math|meta|base|link)(?=[\s/>])|\son[a-z]+\s*=|javascript:)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return expression;
}

// The text as the page's parser passes it on: CR LF and lone CR become LF.
QString parsedLineBreaks(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

// Index just past the '>' that ends the tag opened at `from`, quoted values skipped; -1 if the
// tag never ends.
qsizetype tagEnd(const QString &text, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return -1;
}

// Cuts the style elements' texts out of `document` into `pieces`; false when one never ends.
bool cutStyleTexts(const QString &document, PreviewPieces &pieces)
{
    static const QRegularExpression open(
        u"<style(?=[\\s/>])"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(
        u"</style(?=[\\s/>])"_s, QRegularExpression::CaseInsensitiveOption);
    qsizetype pos = 0;
    for (;;) {
        const QRegularExpressionMatch start = open.match(document, pos);
        if (!start.hasMatch()) {
            pieces.frame += QStringView(document).mid(pos);
            return true;
        }
        const qsizetype contentStart = tagEnd(document, start.capturedEnd());
        if (contentStart < 0)
            return false;
        const QRegularExpressionMatch end = close.match(document, contentStart);
        if (!end.hasMatch())
            return false;
        pieces.frame += QStringView(document).mid(pos, contentStart - pos);
        pieces.frame += pieceMark;
        pieces.styleTexts.append(
            parsedLineBreaks(document.mid(contentStart, end.capturedStart() - contentStart)));
        pos = end.capturedStart();
    }
}

// Cuts the colour values out of the one body tag of the frame; false when the tag cannot be
// followed (a second body tag, a colour given twice or with character references).
bool cutBodyColors(PreviewPieces &pieces)
{
    static const QRegularExpression body(
        u"<body(?=[\\s/>])"_s, QRegularExpression::CaseInsensitiveOption);
    const QString &frame = pieces.frame;
    const QRegularExpressionMatch tag = body.match(frame);
    if (!tag.hasMatch())
        return true;
    if (body.match(frame, tag.capturedEnd()).hasMatch())
        return false; // later body tags add their attributes to the first

    struct Value
    {
        qsizetype start;
        qsizetype end;
    };
    QList<Value> values;
    TagAttributes scanner(frame, tag.capturedEnd());
    while (const std::optional<TagAttributes::Attribute> attribute = scanner.next()) {
        if (!attribute->hasValue() || !colorAttributes.contains(attribute->name))
            continue;
        const QString value = attribute->value(frame).toString();
        if (value.contains(u'&'))
            return false;
        for (const auto &known : std::as_const(pieces.bodyColors)) {
            if (known.first == attribute->name)
                return false; // the parser keeps only the first
        }
        pieces.bodyColors.append({ attribute->name, parsedLineBreaks(value) });
        values.append({ attribute->valueStart, attribute->valueEnd });
    }
    if (scanner.atEnd())
        return false; // the tag never ends
    for (auto it = values.crbegin(); it != values.crend(); ++it)
        pieces.frame.replace(it->start, it->end - it->start, pieceMark);
    return true;
}

} // namespace

PreviewPieces PreviewPieces::of(const QString &document)
{
    PreviewPieces pieces;
    for (const QChar c : document) {
        // Text outside plain ASCII reaches the page through its code page; marks of ours and
        // NULs are rewritten by the parser.
        if (c.unicode() > 0x7E || c == pieceMark || c.isNull()) {
            pieces.frame = document;
            return pieces;
        }
    }
    if (!cutStyleTexts(document, pieces) || refusedMarkup().match(pieces.frame).hasMatch()
        || !cutBodyColors(pieces)) {
        pieces.frame = document;
        pieces.styleTexts.clear();
        pieces.bodyColors.clear();
        return pieces;
    }
    pieces.placeable = true;
    return pieces;
}

std::optional<PreviewUpdate> PreviewTransition::inPlace(const QString &shown, const QString &next)
{
    if (shown.isEmpty())
        return std::nullopt;
    const PreviewPieces before = PreviewPieces::of(shown);
    if (!before.placeable)
        return std::nullopt;
    const PreviewPieces after = PreviewPieces::of(next);
    if (!after.placeable || after.frame != before.frame)
        return std::nullopt;

    PreviewUpdate update;
    update.styleTexts = after.styleTexts;
    update.bodyColors = after.bodyColors;
    update.shownStyleTexts = before.styleTexts;
    update.shownBodyColors = before.bodyColors;
    for (qsizetype i = 0; i < after.styleTexts.size(); ++i) {
        if (after.styleTexts.at(i) != before.styleTexts.at(i))
            update.changedStyles.append(int(i));
    }
    update.bodyColorsChanged = after.bodyColors != before.bodyColors;
    return update;
}
