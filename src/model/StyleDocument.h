// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CodeSlot.h"
#include "TJvRgbToHtml.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

class ColorInput;
class PreviewBrowser;
class PreviewFile;

// The designer's code slots, the shared colour converter and the preview document built from
// them. Every change of head, body, the sample content or the effect's body attribute rebuilds
// the document into the preview page at once; the browser is given it once per turn of the event
// loop (or at flushPreview()), so a burst of slot changes from one user action is shown and
// written once, with the bytes of the last rebuild. Where the new document differs from the one
// shown only in pieces the browser can change in place (see PreviewTransition), the browser is
// given those pieces instead of a navigation.
//
// The browser gets the document's bytes from memory, before the preview file is written: once a
// first document is in the file, the file follows on a thread of the document's own, so the
// window's thread (which is the browser engine's too) never waits for the disk. Writes do not
// overlap; a document given while one is under way waits, and only the last of those is written.
class StyleDocument : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StyleDocument)

public:
    // previewFolder: the folder "f_temp.tmp" goes to when it is the user's own (see
    // PreviewFile); empty means the program's own folder.
    explicit StyleDocument(const QString &previewFolder = QString(), QObject *parent = nullptr);
    ~StyleDocument() override;

    // The code for the page's head, and its body tag with the sample page's content.
    CodeSlot &head() { return m_head; }
    CodeSlot &body() { return m_body; }
    // The sample page's content after its body tag (known as body_content).
    CodeSlot &sampleContent() { return m_sampleContent; }
    // What a script mode's body tag carries, such as its onload (known as Memo1).
    CodeSlot &effectBodyAttribute() { return m_effectBodyAttribute; }
    // The whole preview page built from the slots above (known as Memo2).
    CodeSlot &previewPage() { return m_previewPage; }
    TJvRgbToHtml &converter() { return m_converter; }

    void setPreviewBrowser(PreviewBrowser *browser) { m_browser = browser; }

    // Where the preview file belongs (beside the program, or a private file of this
    // document's), and where the last write really went (the private file when the program's
    // folder refused it). The browser is only ever shown a file written here.
    QString previewPath() const { return m_previewPath; }
    QString lastWrittenPath() const { return m_lastWrittenPath; }

    void rebuildPreview();
    void buildStartPreview();
    // Mirrors both inputs into their squares (background first) and sets body from them.
    void applyPreviewColors(ColorInput &background, ColorInput &text);

    // Gives the browser the pending document now instead of on the next event loop turn, and
    // returns once the preview file holds it.
    void flushPreview();
    bool hasPendingPreview() const { return m_flushPending; }
    // Returns once the preview file holds the last document given to the browser.
    void waitForPreviewFile();
    // A write of the preview file is under way on the writer's thread.
    bool isWritingPreview() const { return m_writing; }

    // Rebuilds asked for so far, one per slot change and explicit rebuild.
    int rebuildCount() const { return m_rebuildCount; }

    // A copy of the slots and the converter that generators can run against to see a document
    // without committing it: it writes no file and shows nothing.
    std::unique_ptr<StyleDocument> draft() const;

    // Shows a document that is not committed (a colour still being chosen) in place of the one
    // shown; false when that cannot be done without a reload, which is not done for it.
    bool showTransient(const QString &document);
    // Shows the committed document again after transient ones.
    void showCommitted();
    // The document the browser was last given, committed or transient; empty when unknown.
    QString shownDocument() const { return m_shownDocument; }

    static QString bodyTagWithColors(const QString &background, const QString &text);

Q_SIGNALS:
    void previewWritten(const QString &path, const QByteArray &bytes);
    void previewNavigated(const QString &path);
    void previewUpdatedInPlace(const QString &path);

private:
    struct DraftTag
    { };
    StyleDocument(DraftTag, const StyleDocument &source);

    struct PendingWrite
    {
        QString document;
        QByteArray bytes;
    };

    void publish(const QString &document);
    // Gives the browser the pending document; the file follows on the writer's thread.
    void showPending();
    void writeAside(PendingWrite write);
    void writtenAside(const QString &written, const PendingWrite &write);
    // Takes note of a write's outcome; false when nothing could be written.
    bool noteWritten(const QString &written, const QByteArray &bytes);
    void navigateTo(const QString &path, const QByteArray &bytes);
    bool updateShownInPlace(const QString &path, const QString &document);

    CodeSlot m_head;
    CodeSlot m_body;
    CodeSlot m_sampleContent;
    CodeSlot m_effectBodyAttribute;
    CodeSlot m_previewPage;
    TJvRgbToHtml m_converter;
    PreviewBrowser *m_browser = nullptr;
    // None for a draft, which writes nothing.
    std::unique_ptr<PreviewFile> m_previewFile;
    QString m_previewPath;
    QString m_lastWrittenPath;
    QString m_shownDocument;
    QString m_shownPath;
    int m_rebuildCount = 0;
    bool m_flushPending = false;
    bool m_isDraft = false;
    // Said on stderr that the preview could not be written, since the last write.
    bool m_toldUnwritable = false;
    bool m_writing = false;
    // What is written once the write under way ends.
    std::optional<PendingWrite> m_nextWrite;
    // The thread the preview file is written on, once there is one to show; last, so that it
    // is gone before the file.
    QThreadPool m_writer;
};
