// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleDocument.h"

#include "ColorInput.h"
#include "LineText.h"
#include "PreviewBrowser.h"
#include "PreviewFile.h"
#include "PreviewTransition.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPreview, "quendrel.preview", QtWarningMsg)

const QString sampleBodyTag = u"<body bgcolor=white text=black>"_s;

} // namespace

StyleDocument::StyleDocument(const QString &previewFolder, QObject *parent)
    : QObject(parent)
    , m_head({ u"<head></head>"_s })
    , m_body({ sampleBodyTag, QString() })
    , m_sampleContent({
          u"Test Line 1<br><br><br><b>Test line 2</b><br><br>Test Line 3<br><br><h1>Test Line 4</h1><br><br><b>Test line 5</b><br><br><br><h2>Test Line 6</h2><br>"_s,
          u"<br><br><br><br><br><br><br><br><br><br><br><br><br><br><br>"_s,
      })
{
    const QString folder
        = previewFolder.isEmpty() ? QCoreApplication::applicationDirPath() : previewFolder;
    m_previewFile = std::make_unique<PreviewFile>(folder);
    m_previewPath = m_previewFile->path();

    for (CodeSlot *slot : { &m_head, &m_body, &m_sampleContent, &m_effectBodyAttribute })
        connect(slot, &CodeSlot::changed, this, &StyleDocument::rebuildPreview);
}

StyleDocument::StyleDocument(DraftTag, const StyleDocument &source)
    : m_converter(source.m_converter)
    , m_previewPath(source.m_previewPath)
    , m_isDraft(true)
{
    m_head.setText(source.m_head.text());
    m_body.setText(source.m_body.text());
    m_sampleContent.setText(source.m_sampleContent.text());
    m_effectBodyAttribute.setText(source.m_effectBodyAttribute.text());
    m_previewPage.setText(source.m_previewPage.text());
    for (CodeSlot *slot : { &m_head, &m_body, &m_sampleContent, &m_effectBodyAttribute })
        connect(slot, &CodeSlot::changed, this, &StyleDocument::rebuildPreview);
}

StyleDocument::~StyleDocument()
{
    // The file is not taken away from under a write.
    m_writer.waitForDone();
}

std::unique_ptr<StyleDocument> StyleDocument::draft() const
{
    return std::unique_ptr<StyleDocument>(new StyleDocument(DraftTag {}, *this));
}

void StyleDocument::rebuildPreview()
{
    publish(u"<html>"_s + m_head.text() + m_body.text() + u"</body></html>"_s);
}

void StyleDocument::buildStartPreview()
{
    publish(
        u"<html>"_s + m_head.text() + sampleBodyTag + m_sampleContent.text() + u"</body></html>"_s);
}

QString StyleDocument::bodyTagWithColors(const QString &background, const QString &text)
{
    return u"<body bgcolor="_s + background + u" text="_s + text + u">"_s;
}

void StyleDocument::applyPreviewColors(ColorInput &background, ColorInput &text)
{
    m_converter.setRgbColor(background.mirror());
    const QString backgroundHtml = m_converter.htmlText();
    m_converter.setRgbColor(text.mirror());
    const QString textHtml = m_converter.htmlText();
    m_body.setText(bodyTagWithColors(backgroundHtml, textHtml) + m_sampleContent.text());
}

void StyleDocument::publish(const QString &document)
{
    ++m_rebuildCount;
    m_previewPage.setText(document);
    if (m_flushPending || m_isDraft)
        return;
    m_flushPending = true;
    QMetaObject::invokeMethod(this, &StyleDocument::showPending, Qt::QueuedConnection);
}

void StyleDocument::flushPreview()
{
    showPending();
    waitForPreviewFile();
}

void StyleDocument::waitForPreviewFile()
{
    while (m_writing) {
        m_writer.waitForDone();
        // The end of the write, and the start of the next one if any.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void StyleDocument::showPending()
{
    if (!m_flushPending)
        return;
    m_flushPending = false;
    const QString document = m_previewPage.text();
    QByteArray bytes = LineText::toLocal8Bit(document);

    if (m_lastWrittenPath.isEmpty()) {
        // Nothing is shown before a first document is in a file: this one is written now, and
        // the browser is shown the file it went to.
        const QString written = m_previewFile ? m_previewFile->write(bytes) : QString();
        if (!noteWritten(written, bytes))
            return;
        // Only a file written here, and still the one written: nobody else's file is shown.
        if (!m_previewFile->isOwn(written)) {
            m_shownDocument.clear();
            return;
        }
        m_shownDocument = document;
        navigateTo(written, bytes);
        return;
    }

    // The browser does not wait for the file: it is given the bytes themselves.
    const QString path = m_lastWrittenPath;
    if (m_shownPath == path && updateShownInPlace(path, document)) {
        // A reload from now on shows it too.
        m_browser->provide(path, bytes);
        Q_EMIT previewUpdatedInPlace(path);
    } else {
        m_shownDocument = document;
        navigateTo(path, bytes);
    }
    writeAside({ document, std::move(bytes) });
}

void StyleDocument::writeAside(PendingWrite write)
{
    if (m_writing) {
        // Only the newest document waiting is worth writing.
        m_nextWrite = std::move(write);
        return;
    }
    m_writing = true;
    // One thread, kept: a write does not wait for a thread to be made.
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
    m_writer.start([this, write = std::move(write)] {
        const QString written = m_previewFile->write(write.bytes);
        QMetaObject::invokeMethod(
            this, [this, written, write] { writtenAside(written, write); }, Qt::QueuedConnection);
    });
}

void StyleDocument::writtenAside(const QString &written, const PendingWrite &write)
{
    m_writing = false;
    const bool newest = !m_nextWrite && !m_flushPending;
    if (noteWritten(written, write.bytes) && newest && written != m_shownPath) {
        // The file went elsewhere (the private file, where the usual place failed): the
        // browser follows it.
        m_shownDocument = write.document;
        navigateTo(written, write.bytes);
    }
    if (m_nextWrite) {
        PendingWrite next = std::move(*m_nextWrite);
        m_nextWrite.reset();
        writeAside(std::move(next));
    }
}

bool StyleDocument::noteWritten(const QString &written, const QByteArray &bytes)
{
    if (written.isEmpty()) {
        // Whatever stands where the preview belongs is not this document: a browser shown
        // nothing yet stays so.
        // After the first document the browser is given each document's bytes itself: only
        // the file falls behind.
        if (!m_toldUnwritable)
            qCWarning(lcPreview,
                "The designer's preview could not be written, to %s or to a private file; %s",
                qPrintable(QDir::toNativeSeparators(m_previewPath)),
                m_lastWrittenPath.isEmpty()
                    ? "the preview shows nothing until it can be"
                    : "the preview shows the new document, its file an older one");
        m_toldUnwritable = true;
        return false;
    }
    m_toldUnwritable = false;
    m_lastWrittenPath = written;
    Q_EMIT previewWritten(written, bytes);
    return true;
}

void StyleDocument::navigateTo(const QString &path, const QByteArray &bytes)
{
    if (m_browser) {
        m_browser->provide(path, bytes);
        m_browser->navigate(path);
    }
    m_shownPath = path;
    Q_EMIT previewNavigated(path);
}

bool StyleDocument::updateShownInPlace(const QString &path, const QString &document)
{
    if (!m_browser)
        return false;
    const std::optional<PreviewUpdate> update
        = PreviewTransition::inPlace(m_shownDocument, document);
    if (!update || !m_browser->updateInPlace(path, *update))
        return false;
    m_shownDocument = document;
    return true;
}

bool StyleDocument::showTransient(const QString &document)
{
    if (m_shownPath.isEmpty())
        return false;
    return document == m_shownDocument || updateShownInPlace(m_shownPath, document);
}

void StyleDocument::showCommitted()
{
    // A pending write shows the committed document anyway.
    if (m_flushPending || m_shownPath.isEmpty() || m_shownDocument == m_previewPage.text())
        return;
    if (updateShownInPlace(m_shownPath, m_previewPage.text()))
        return;
    // The browser was given the committed document's bytes with it, and loads them again.
    m_shownDocument = m_previewPage.text();
    navigateTo(m_shownPath, LineText::toLocal8Bit(m_shownDocument));
}
