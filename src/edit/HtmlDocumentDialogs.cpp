// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlDocumentDialogs.h"

#include <memory>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Shown as "HTML Files" and "All Files (*.*)"; the last one matches every file, with or
// without a dot in its name.
const QString fileFilter = u"HTML Files (*.htm *.html);;All Files (*.*) (*)"_s;

} // namespace

HtmlDocumentDialogs::HtmlDocumentDialogs(QWidget &window)
    : m_window(window)
{ }

HtmlDocumentPrompts::UnsavedChoice HtmlDocumentDialogs::askUnsavedChanges()
{
    switch (QMessageBox::warning(&m_window, QGuiApplication::applicationDisplayName(),
        u"The document has been modified.\nDo you want to save your changes?"_s,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
        return UnsavedChoice::Save;
    case QMessageBox::Discard:
        return UnsavedChoice::Discard;
    default:
        return UnsavedChoice::Cancel;
    }
}

QString HtmlDocumentDialogs::chooseFileToOpen()
{
    std::unique_ptr<QFileDialog> dialog(createOpenDialog());
    return runFileDialog(*dialog);
}

QString HtmlDocumentDialogs::chooseFileToSave(const QString &currentPath)
{
    std::unique_ptr<QFileDialog> dialog(createSaveDialog(currentPath));
    return runFileDialog(*dialog);
}

QString HtmlDocumentDialogs::runFileDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool HtmlDocumentDialogs::confirmCreate(const QString &path)
{
    QMessageBox box(QMessageBox::Question, u"Save As"_s,
        u"%1\nThis file does not exist.\nDo you want to create it?"_s.arg(
            QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, &m_window);
    box.setDefaultButton(QMessageBox::Yes);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

bool HtmlDocumentDialogs::confirmSaveAsUtf8(
    PageEncoding::Encoding encoding, char32_t foreign, bool declaresCharset)
{
    const QString question
        = u"This page is written in %1, which cannot hold some of its characters, such as "
          u"\"%2\".\n\nSave it as UTF-8 instead? %3"_s.arg(PageEncoding::displayName(encoding),
              QString::fromUcs4(&foreign, 1),
              declaresCharset ? u"The charset the page declares becomes \"utf-8\"."_s
                              : u"The file starts with a UTF-8 byte order mark, so that browsers "
                                u"read it as UTF-8."_s);
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question,
        QMessageBox::Save | QMessageBox::Cancel, &m_window);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(u"Save as UTF-8"_s);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Save;
}

bool HtmlDocumentDialogs::confirmReplaceForeign(const QString &path)
{
    const QFileInfo info(path);
    const QString what = info.isSymLink()
        ? u"%1\nis a link to %2, which this program did not make.\n\nReplace the link with "
          u"the preview file? Its target stays as it is."_s.arg(
              QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget()))
        : u"%1\nalready exists and was not written by this program.\n\nReplace it with the "
          u"preview of this page?"_s.arg(QDir::toNativeSeparators(path));
    QMessageBox box(QMessageBox::Warning, u"Preview"_s, what, QMessageBox::Cancel, &m_window);
    box.setTextFormat(Qt::PlainText);
    QPushButton *replace = box.addButton(u"&Replace"_s, QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == replace;
}

QFileDialog *HtmlDocumentDialogs::createFileDialog(
    const QString &caption, QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode)
{
    auto *dialog = new QFileDialog(&m_window, caption);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Choosing a file changes no other: the dialog's own Delete and Rename are off. (Its New
    // Folder goes with them in Qt's dialog.)
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setAcceptMode(acceptMode);
    dialog->setFileMode(fileMode);
    dialog->setNameFilter(fileFilter);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    return dialog;
}

QFileDialog *HtmlDocumentDialogs::createOpenDialog()
{
    return createFileDialog(u"Open"_s, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QFileDialog *HtmlDocumentDialogs::createSaveDialog(const QString &currentPath)
{
    auto *dialog = createFileDialog(u"Save As"_s, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    dialog->setDefaultSuffix(u"htm"_s);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setSizeGripEnabled(true);
    if (!currentPath.isEmpty())
        dialog->selectFile(currentPath);
    return dialog;
}

void HtmlDocumentDialogs::showFileError(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), message,
        QMessageBox::Ok, &m_window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void HtmlDocumentDialogs::showMessage(const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message,
        QMessageBox::Ok, &m_window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
