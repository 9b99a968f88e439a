// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// A preview document split into what can change without a reload and the rest: the text of
// each style element and the values of the body tag's colour attributes, apart from the frame
// around them. Style texts are given as the page's parser hands them to the page (line breaks
// as LF), so that setting them in the page gives what a fresh load gives.
struct PreviewPieces
{
    // The document with the style texts and colour values cut out.
    QString frame;
    QStringList styleTexts;
    // (attribute name in lower case, value), in the order of the tag.
    QList<std::pair<QString, QString>> bodyColors;
    // The pieces cannot be trusted to be all that a fresh load would give: the document runs
    // script, holds markup whose parsing differs from this split (comments, raw text elements,
    // a second body tag, frames) or text outside plain ASCII (the page's code page decides it).
    bool placeable = false;

    static PreviewPieces of(const QString &document);
};

// What turns the document shown into the next one in place: every style text and colour value
// of the next document, which of them differ from the ones shown, and the ones shown (so that
// the browser can tell that it really shows them).
struct PreviewUpdate
{
    QStringList styleTexts;
    QList<std::pair<QString, QString>> bodyColors;
    QStringList shownStyleTexts;
    QList<std::pair<QString, QString>> shownBodyColors;
    QList<int> changedStyles;
    bool bodyColorsChanged = false;
};

namespace PreviewTransition {

// The update that turns `shown` into `next` without a reload, when the two differ only in
// their style texts and body colours and neither runs script; nothing otherwise.
std::optional<PreviewUpdate> inPlace(const QString &shown, const QString &next);

} // namespace PreviewTransition
