// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlDocumentPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

// A document session's questions answered from a script, each question noted as it was asked.
// The file dialogs answer with the next scripted path, or cancel when there is none left.
class ScriptedPrompts : public HtmlDocumentPrompts
{
public:
    struct Utf8Question
    {
        PageEncoding::Encoding encoding;
        char32_t foreign;
        bool declaresCharset;
    };

    UnsavedChoice askUnsavedChanges() override
    {
        ++unsavedAsked;
        return unsavedAnswer;
    }
    QString chooseFileToOpen() override
    {
        ++openDialogs;
        return openChoices.isEmpty() ? QString() : openChoices.takeFirst();
    }
    QString chooseFileToSave(const QString &currentPath) override
    {
        saveOffered.append(currentPath);
        return saveChoices.isEmpty() ? QString() : saveChoices.takeFirst();
    }
    bool confirmCreate(const QString &path) override
    {
        createAsked.append(path);
        return createAnswer;
    }
    bool confirmSaveAsUtf8(
        PageEncoding::Encoding encoding, char32_t foreign, bool declaresCharset) override
    {
        utf8Asked.append({ encoding, foreign, declaresCharset });
        return utf8Answer;
    }
    bool confirmReplaceForeign(const QString &path) override
    {
        foreignAsked.append(path);
        return foreignAnswer;
    }

    UnsavedChoice unsavedAnswer = UnsavedChoice::Cancel;
    int unsavedAsked = 0;
    QStringList openChoices;
    int openDialogs = 0;
    QStringList saveChoices;
    // The path each save dialog offered first.
    QStringList saveOffered;
    bool createAnswer = true;
    QStringList createAsked;
    bool utf8Answer = false;
    QList<Utf8Question> utf8Asked;
    bool foreignAnswer = false;
    QStringList foreignAsked;
};
