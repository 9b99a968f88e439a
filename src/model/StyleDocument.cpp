#include "StyleDocument.h"

#include "ColorInput.h"
#include "LineText.h"
#include "LocalFile.h"
#include "PreviewBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString previewFileName = u"f_temp.tmp"_s;
const QString sampleBodyTag = u"<body bgcolor=white text=black>"_s;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Written aside and renamed into place, so the browser never reads half a document and a
    // failed write leaves the last one whole.
    QString ignored;
    return LocalFile::replace(path, bytes, ignored);
}

} // namespace

StyleDocument::StyleDocument(const QString &previewFolder, QObject *parent)
    : QObject(parent)
    , m_head({ u"<head></head>"_s })
    , m_body({ sampleBodyTag, QString() })
    , m_bodyContent({
          u"Test Line 1<br><br><br><b>Test line 2</b><br><br>Test Line 3<br><br><h1>Test Line 4</h1><br><br><b>Test line 5</b><br><br><br><h2>Test Line 6</h2><br>"_s,
          u"<br><br><br><br><br><br><br><br><br><br><br><br><br><br><br>"_s,
      })
{
    const QString folder
        = previewFolder.isEmpty() ? QCoreApplication::applicationDirPath() : previewFolder;
    m_previewPath = QDir(folder).filePath(previewFileName);

    for (CodeSlot *slot : { &m_head, &m_body, &m_bodyContent, &m_memo1 })
        connect(slot, &CodeSlot::changed, this, &StyleDocument::rebuildPreview);
}

StyleDocument::~StyleDocument() = default;

void StyleDocument::rebuildPreview()
{
    publish(u"<html>"_s + m_head.text() + m_body.text() + u"</body></html>"_s);
}

void StyleDocument::buildStartPreview()
{
    publish(
        u"<html>"_s + m_head.text() + sampleBodyTag + m_bodyContent.text() + u"</body></html>"_s);
}

QString StyleDocument::bodyTagWithColors(const QString &background, const QString &text)
{
    return u"<body bgcolor="_s + background + u" text="_s + text + u">"_s;
}

void StyleDocument::applyPreviewColors(ColorInput &background, ColorInput &text)
{
    m_converter.setRgbColor(background.mirror());
    const QString backgroundHtml = m_converter.HtmlColor();
    m_converter.setRgbColor(text.mirror());
    const QString textHtml = m_converter.HtmlColor();
    m_body.setText(bodyTagWithColors(backgroundHtml, textHtml) + m_bodyContent.text());
}

void StyleDocument::publish(const QString &document)
{
    ++m_rebuildCount;
    m_memo2.setText(document);
    if (m_flushPending)
        return;
    m_flushPending = true;
    QMetaObject::invokeMethod(this, &StyleDocument::flushPreview, Qt::QueuedConnection);
}

void StyleDocument::flushPreview()
{
    if (!m_flushPending)
        return;
    m_flushPending = false;

    const QByteArray bytes = LineText::toLocal8Bit(m_memo2.text());
    const QString written = writePreviewFile(bytes);
    if (!written.isEmpty()) {
        m_lastWrittenPath = written;
        Q_EMIT previewWritten(written, bytes);
    }
    // Navigate even when nothing could be written: the browser shows what the file holds.
    const QString target = written.isEmpty() ? m_previewPath : written;
    if (m_browser)
        m_browser->navigate(target);
    Q_EMIT previewNavigated(target);
}

QString StyleDocument::writePreviewFile(const QByteArray &bytes) const
{
    if (writeFile(m_previewPath, bytes))
        return m_previewPath;

    // The program's folder refused the file (read-only install, a locked or foreign file in
    // the way). Rather than leave the browser on a stale document, keep the preview in the
    // user's own cache folder.
    for (const auto location : { QStandardPaths::CacheLocation, QStandardPaths::TempLocation }) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        const QString path = QDir(folder).filePath(previewFileName);
        if (writeFile(path, bytes))
            return path;
    }
    return QString();
}
