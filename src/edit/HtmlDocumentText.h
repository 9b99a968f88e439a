// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The text a document session works on: the editor's document in the window
// (HtmlDocumentEditor), a plain string in tests.
class HtmlDocumentText
{
public:
    virtual ~HtmlDocumentText() = default;

    // The whole text, exactly as held.
    virtual QString documentText() const = 0;
    // False from loadDocument() or markSaved() until the next edit; true even when that edit was
    // undone again (the session compares the texts).
    virtual bool hasEdits() const = 0;
    virtual void markSaved() = 0;
    // Replaces the whole text, given as UTF-8, with nothing to undo; new lines typed later use
    // lineBreak.
    virtual void loadDocument(QByteArrayView utf8, QStringView lineBreak) = 0;
    // Makes the text text, which differs from the one held in a few characters, as one edit
    // that can be undone.
    virtual void replaceDocumentText(const QString &text) = 0;

protected:
    HtmlDocumentText() = default;
    Q_DISABLE_COPY_MOVE(HtmlDocumentText)
};
