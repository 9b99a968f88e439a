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

StyleDocument::~StyleDocument() = default;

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
    QMetaObject::invokeMethod(this, &StyleDocument::flushPreview, Qt::QueuedConnection);
}

void StyleDocument::flushPreview()
{
    if (!m_flushPending)
        return;
    m_flushPending = false;

    // An update in place does not read the file: the browser is given it first, so that the
    // new colours do not wait for the disk.
    const QString document = m_previewPage.text();
    const bool updated = !m_shownPath.isEmpty() && m_shownPath == m_lastWrittenPath
        && updateShownInPlace(m_shownPath, document);

    const QByteArray bytes = LineText::toLocal8Bit(document);
    const QString written = m_previewFile ? m_previewFile->write(bytes) : QString();
    if (written.isEmpty()) {
        // Whatever stands where the preview belongs is not this document: the browser keeps
        // the last one it was given.
        if (!m_toldUnwritable)
            qCWarning(lcPreview,
                "The designer's preview could not be written, to %s or to a "
                "private file; the preview shows an older document",
                qPrintable(QDir::toNativeSeparators(m_previewPath)));
        m_toldUnwritable = true;
        return;
    }
    m_toldUnwritable = false;
    m_lastWrittenPath = written;
    Q_EMIT previewWritten(written, bytes);
    if (updated && written == m_shownPath) {
        Q_EMIT previewUpdatedInPlace(written);
        return;
    }
    m_shownDocument = document;
    navigateTo(written);
}

void StyleDocument::navigateTo(const QString &path)
{
    // Only a file written here, and still the one written: nobody else's file is shown.
    if (!m_previewFile || !m_previewFile->isOwn(path)) {
        m_shownDocument.clear();
        return;
    }
    if (m_browser)
        m_browser->navigate(path);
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
    // The file holds the committed document.
    m_shownDocument = m_lastWrittenPath == m_shownPath ? m_previewPage.text() : QString();
    navigateTo(m_shownPath);
}
