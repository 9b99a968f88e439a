// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlDocumentPrompts.h"

#include <QFileDialog>

class QWidget;

// The document session's questions as the editor window asks them: message boxes and file
// dialogs over the window. It also shows the session's file errors and the window's notes.
class HtmlDocumentDialogs : public HtmlDocumentPrompts
{
public:
    explicit HtmlDocumentDialogs(QWidget &window);

    UnsavedChoice askUnsavedChanges() override;
    QString chooseFileToOpen() override;
    QString chooseFileToSave(const QString &currentPath) override;
    bool confirmCreate(const QString &path) override;
    bool confirmSaveAsUtf8(
        PageEncoding::Encoding encoding, char32_t foreign, bool declaresCharset) override;
    bool confirmReplaceForeign(const QString &path) override;

    // The two file dialogs as chooseFileToOpen() and chooseFileToSave() run them.
    QFileDialog *createOpenDialog();
    QFileDialog *createSaveDialog(const QString &currentPath);

    // A warning that quotes a file error.
    void showFileError(const QString &message);
    // A note in plain text, such as a tag the document lacks.
    void showMessage(const QString &message);

protected:
    // Runs a file dialog made above; the chosen file, or an empty string when cancelled.
    virtual QString runFileDialog(QFileDialog &dialog);

private:
    QFileDialog *createFileDialog(
        const QString &caption, QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode);

    QWidget &m_window;
};
