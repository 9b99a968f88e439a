// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PageEncoding.h"

#include <QString>
#include <QtGlobal>

// The questions a document session asks the author, one function each. The editor window asks
// them in message boxes and file dialogs (HtmlDocumentDialogs); tests answer from a script.
class HtmlDocumentPrompts
{
public:
    enum class UnsavedChoice { Save, Discard, Cancel };

    virtual ~HtmlDocumentPrompts() = default;

    // What becomes of the edits not saved yet, before the document is replaced or closed.
    virtual UnsavedChoice askUnsavedChanges() = 0;
    // The page to open, or an empty string when the author cancelled.
    virtual QString chooseFileToOpen() = 0;
    // Where to save the document, offering currentPath (empty while untitled) first, or an empty
    // string when the author cancelled. An existing file chosen there is one the author agreed
    // to replace.
    virtual QString chooseFileToSave(const QString &currentPath) = 0;
    // Whether to create path, which does not exist yet.
    virtual bool confirmCreate(const QString &path) = 0;
    // Whether to save as UTF-8 a page whose encoding cannot hold some of its characters, foreign
    // the first of them. declaresCharset: the charset the page declares becomes "utf-8"; else
    // the file is to start with a byte order mark.
    virtual bool confirmSaveAsUtf8(
        PageEncoding::Encoding encoding, char32_t foreign, bool declaresCharset)
        = 0;
    // Whether to replace the file or link at path, which this program did not write, with the
    // preview file.
    virtual bool confirmReplaceForeign(const QString &path) = 0;

protected:
    HtmlDocumentPrompts() = default;
    Q_DISABLE_COPY_MOVE(HtmlDocumentPrompts)
};
