// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagSearch.h"

using namespace Qt::StringLiterals;

const TagCommand TagSearch::goToHead { u"<head>", u"Can not find <HEAD> tag>" };
const TagCommand TagSearch::goBeforeHeadEnd { u"</head", u"Can not find closing </HEAD> tag>" };
const TagCommand TagSearch::goInsideBody { u"<body ", u"Can not find <BODY> tag>" };

TagMatch TagSearch::find(QStringView document, QStringView searched)
{
    TagMatch match;
    if (searched.isEmpty())
        return match;
    const qsizetype at = document.indexOf(searched, 0, Qt::CaseInsensitive);
    if (at < 0)
        return match;
    match.found = true;
    match.start = at;
    match.end = at + searched.size();
    match.endLine = lineAt(document, match.end);
    return match;
}

int TagSearch::lineAt(QStringView document, qsizetype offset)
{
    int line = 0;
    const qsizetype stop = qMin(offset, document.size());
    for (qsizetype i = 0; i < stop; ++i) {
        const QChar c = document.at(i);
        if (c == u'\n') {
            ++line;
        } else if (c == u'\r') {
            // CR LF is one break; the LF counts it once the offset lies beyond it.
            if (i + 1 < document.size() && document.at(i + 1) == u'\n')
                continue;
            ++line;
        }
    }
    return line;
}
