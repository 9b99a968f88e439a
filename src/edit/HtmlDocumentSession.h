// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlDocumentFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

class HtmlDocumentPrompts;
class HtmlDocumentText;
class HtmlPageReader;

// The life of the editor's document beside its window: a new page from the template, Open (read
// away from this thread), Save As, the questions asked before edits are lost or a file is
// created, replaced or written as UTF-8, and the preview file. It asks through one
// HtmlDocumentPrompts and reports by signals; the window only shows.
class HtmlDocumentSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlDocumentSession)

public:
    // document and prompts must outlive the session.
    HtmlDocumentSession(
        HtmlDocumentText &document, HtmlDocumentPrompts &prompts, QObject *parent = nullptr);
    // Gives up a page being read.
    ~HtmlDocumentSession() override;

    // Who answers the questions from now on.
    void setPrompts(HtmlDocumentPrompts &prompts) { m_prompts = &prompts; }
    // What reads the pages open() opens from now on; null for HtmlDocumentFile::read(). It must
    // outlive the readings it starts.
    void setReader(const HtmlPageReader *reader) { m_reader = reader; }

    const HtmlDocumentFile &file() const { return m_file; }
    // True when the document differs from what it was when started, opened or last saved.
    bool isModified() const;
    // True while open() reads a page. The document is then as it was before, and is to be
    // neither edited nor saved.
    bool isLoading() const { return m_loading != nullptr; }

    // The preview file's name; writePreview() writes it in the current folder.
    static QString previewFileName();

    // Makes the document a new untitled page from the template, carrying the head code's lines
    // and the body attribute. Unsaved edits are dropped (ask maybeSave() first); a page being
    // read is given up.
    void startNew(const QStringList &headLines, const QString &bodyAttribute);
    // Asks about unsaved edits when there are some, and saves them when the author says so.
    // False when the document is to stay as it is: the author cancelled, or the save did not
    // happen.
    bool maybeSave();
    // Asks about unsaved edits, then for a page, and reads it away from this thread while the
    // event loop goes on running. Returns once the page is the document, or when the reading
    // was given up (abandonLoading(), another open(), the session destroyed). A page that
    // cannot be read leaves the document as it was.
    void open();
    // Asks where to save, whether to create a file that does not exist yet and, when the page's
    // encoding cannot hold all of its characters, whether to save it as UTF-8 (which changes
    // the document's declared charset). False when nothing was written: cancelled, a page
    // being read, or a failed write, which leaves the file and the document as they were.
    bool saveAs();
    // Writes the document's lines to the preview file in the current folder, asking before it
    // replaces a file or link of that name that this program did not write. False when nothing
    // was written.
    bool writePreview();
    // Gives up the page being read, if any; the document stays as it is.
    void abandonLoading();

Q_SIGNALS:
    // The document is a new page, started new or opened, and unmodified; file().filePath() is
    // its file, empty while untitled.
    void documentReplaced();
    // The document was written to path, which is now its file; it is unmodified.
    void saved(const QString &path);
    // A file could not be read or written. message names it and says why (it quotes
    // file().errorString()); the document and the file are as they were.
    void fileError(const QString &message);
    // open() started reading path. Until loadingEnded() the document stays as it was, and is to
    // be kept from edits and saves.
    void loadingStarted(const QString &path);
    // The page read is one the document takes a while to take in and show (a large page or a
    // very long line). Emitted before the document takes it, so that a busy indication can
    // reach the screen first: a receiver may run the event loop, and the reading may be given
    // up meanwhile.
    void slowPageArrived();
    // The reading loadingStarted() reported is over, once for each: the page became the
    // document (documentReplaced() came first), could not be read (fileError() follows), or
    // was given up.
    void loadingEnded();
    // The preview file was written at path, ready to be shown.
    void previewWritten(const QString &path);

private:
    struct Loading;

    void load(const QString &path);
    void reportFileError(const QString &what, const QString &path);

    HtmlDocumentText &m_document;
    HtmlDocumentPrompts *m_prompts;
    const HtmlPageReader *m_reader = nullptr;
    HtmlDocumentFile m_file;
    // The text as it was when started, opened or last saved.
    QString m_savedText;
    // The page open() is reading, or null.
    Loading *m_loading = nullptr;
};
