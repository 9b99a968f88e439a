// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Where a searched text was found in a document. start and end are offsets into the text (end
// just after the match); endLine is the line the match ends on, counting from 0 with lines that
// end at CR LF, LF or a lone CR, as the editor counts them.
struct TagMatch
{
    bool found = false;
    qsizetype start = 0;
    qsizetype end = 0;
    int endLine = 0;
};

// One of the editor's navigation commands: the text it looks for and what it says when the
// text is missing.
struct TagCommand
{
    QStringView searched;
    QStringView message;
};

// The search behind the editor's tag navigation: the first occurrence of a text, ignoring
// letter case, anywhere in a line, from the start of the document to its end without wrapping.
class TagSearch
{
public:
    static const TagCommand goToHead;
    static const TagCommand goBeforeHeadEnd;
    static const TagCommand goInsideBody;

    static TagMatch find(QStringView document, QStringView searched);

    // The line a navigation leaves the caret on (at its first column): the line on which the
    // match ends, or the first line when there is none.
    static int caretLine(const TagMatch &match) { return match.found ? match.endLine : 0; }

    // Line number of a text offset.
    static int lineAt(QStringView document, qsizetype offset);
};
