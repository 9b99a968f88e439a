// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlDocumentSession.h"

#include "HtmlDocumentPrompts.h"
#include "HtmlDocumentText.h"
#include "HtmlPageReader.h"
#include "HtmlTemplate.h"
#include "LineText.h"
#include "LocalFile.h"
#include "PageEncoding.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// Pages the editor itself takes a while to take in and show, whatever time the reading took:
// here the editor takes in 60 MiB of short lines in about 1.4 s, and lays out a line of 5 MiB
// in about 1.8 s (it measures every character of a line it shows).
constexpr qsizetype slowPageBytes = 16 * 1024 * 1024;
constexpr qsizetype slowLineBytes = 1024 * 1024;

qsizetype longestLine(QByteArrayView bytes)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            longest = qMax(longest, i - start);
            start = i + 1;
        }
    }
    return qMax(longest, bytes.size() - start);
}

// A page read for the document, away from the session's thread: the file's contents, and their
// text as UTF-8, as the document takes it.
struct ReadPage
{
    HtmlDocumentFile::Contents contents;
    QByteArray utf8;
    qsizetype longestLine = 0;
};

ReadPage readPage(const HtmlPageReader *reader, const QString &path)
{
    ReadPage page;
    page.contents = reader ? reader->read(path) : HtmlDocumentFile::read(path);
    if (page.contents.isRead) {
        page.utf8 = page.contents.textUtf8.isNull() ? page.contents.text.toUtf8()
                                                    : std::move(page.contents.textUtf8);
        page.longestLine = longestLine(page.utf8);
    }
    return page;
}

} // namespace

// The page open() is reading, known to the session while open() waits in load().
struct HtmlDocumentSession::Loading
{
    QFutureWatcher<ReadPage> watcher;
    QEventLoop loop;
    bool abandoned = false;
};

HtmlDocumentSession::HtmlDocumentSession(
    HtmlDocumentText &document, HtmlDocumentPrompts &prompts, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_prompts(&prompts)
{ }

HtmlDocumentSession::~HtmlDocumentSession()
{
    abandonLoading();
}

QString HtmlDocumentSession::previewFileName()
{
    return u"tmp.tmp"_s;
}

bool HtmlDocumentSession::isModified() const
{
    return m_document.hasEdits() && m_document.documentText() != m_savedText;
}

void HtmlDocumentSession::startNew(const QStringList &headLines, const QString &bodyAttribute)
{
    abandonLoading();
    // The document holds the template's lines and no empty line after the last.
    const QString text
        = HtmlTemplate::newDocumentLines(headLines, bodyAttribute).join(LineText::lineBreak);
    m_file.startUntitled();
    m_document.loadDocument(QByteArrayView(text.toUtf8()), LineText::lineBreak);
    m_savedText = text;
    Q_EMIT documentReplaced();
}

bool HtmlDocumentSession::maybeSave()
{
    if (!isModified())
        return true;
    switch (m_prompts->askUnsavedChanges()) {
    case HtmlDocumentPrompts::UnsavedChoice::Save:
        return saveAs();
    case HtmlDocumentPrompts::UnsavedChoice::Discard:
        return true;
    case HtmlDocumentPrompts::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

void HtmlDocumentSession::open()
{
    // A page chosen while another is read replaces that one, which the document never took.
    abandonLoading();
    if (!maybeSave())
        return;
    const QString path = m_prompts->chooseFileToOpen();
    if (path.isEmpty())
        return;
    load(path);
}

void HtmlDocumentSession::load(const QString &path)
{
    const QPointer<HtmlDocumentSession> alive(this);
    Loading loading;
    m_loading = &loading;
    Q_EMIT loadingStarted(path);
    const auto finish = [this, &loading] {
        if (m_loading != &loading)
            return;
        m_loading = nullptr;
        Q_EMIT loadingEnded();
    };

    // The document stays as it is until the whole file has been read. Meanwhile the event loop
    // runs: the window repaints, and it can be closed or the reading given up.
    connect(&loading.watcher, &QFutureWatcherBase::finished, &loading.loop, &QEventLoop::quit);
    loading.watcher.setFuture(QtConcurrent::run(readPage, m_reader, path));
    loading.loop.exec();
    if (!alive)
        return;
    if (loading.abandoned || !loading.watcher.isFinished()) {
        finish();
        return;
    }

    ReadPage page = loading.watcher.future().takeResult();
    if (!page.contents.isRead) {
        finish();
        QString unused;
        m_file.take(std::move(page.contents), unused);
        reportFileError(u"Cannot open %1:\n%2"_s, path);
        return;
    }
    if (page.utf8.size() >= slowPageBytes || page.longestLine >= slowLineBytes) {
        Q_EMIT slowPageArrived();
        if (!alive)
            return;
        if (loading.abandoned) {
            finish();
            return;
        }
    }

    QString text;
    m_file.take(std::move(page.contents), text);
    m_document.loadDocument(QByteArrayView(page.utf8), m_file.lineBreak());
    page.utf8.clear();
    m_savedText = text;
    Q_EMIT documentReplaced();
    finish();
}

void HtmlDocumentSession::abandonLoading()
{
    Loading *loading = std::exchange(m_loading, nullptr);
    if (!loading)
        return;
    loading->abandoned = true;
    loading->loop.quit();
    Q_EMIT loadingEnded();
}

bool HtmlDocumentSession::saveAs()
{
    // Nothing is saved while a page is read: the document is about to be replaced.
    if (isLoading())
        return false;
    const QString path = m_prompts->chooseFileToSave(m_file.filePath());
    if (path.isEmpty())
        return false;
    // Where the chosen name leads now; a link put there later does not take the page elsewhere.
    const QString chosenTarget = LocalFile::resolve(path);
    // The file dialog asks before overwriting but has no question for a new file.
    if (!QFileInfo::exists(path) && !m_prompts->confirmCreate(path))
        return false;

    QString text = m_document.documentText();
    if (m_file.canEncode(text)) {
        if (!m_file.saveAs(path, text, chosenTarget)) {
            reportFileError(u"Cannot save %1:\n%2"_s, path);
            return false;
        }
    } else {
        if (!m_prompts->confirmSaveAsUtf8(m_file.encoding(), m_file.firstForeignCharacter(text),
                PageEncoding::findDeclaration(text).found()))
            return false;
        if (!m_file.saveAsUtf8(path, text, chosenTarget)) {
            reportFileError(u"Cannot save %1:\n%2"_s, path);
            return false;
        }
        // The document shows the charset it now declares.
        m_document.replaceDocumentText(text);
    }
    m_savedText = text;
    m_document.markSaved();
    Q_EMIT saved(path);
    return true;
}

bool HtmlDocumentSession::writePreview()
{
    QString folder = QDir::currentPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString path = folder + previewFileName();
    // The preview file is this program's; one of the same name that it did not write is the
    // author's own, or planted, and is not replaced unasked.
    if (m_file.isForeignFile(path) && !m_prompts->confirmReplaceForeign(path))
        return false;
    if (!m_file.writeLines(path, m_document.documentText())) {
        reportFileError(u"Cannot write %1:\n%2"_s, path);
        return false;
    }
    Q_EMIT previewWritten(path);
    return true;
}

void HtmlDocumentSession::reportFileError(const QString &what, const QString &path)
{
    Q_EMIT fileError(what.arg(QDir::toNativeSeparators(path), m_file.errorString()));
}
