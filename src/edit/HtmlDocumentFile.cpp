// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlDocumentFile.h"

#include "LineText.h"
#include "LocalFile.h"

#include <cerrno>
#include <QFile>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Set on the preview files this program writes, so that a later run knows them as its own.
const QByteArray previewMark = "user.tarnix-quendrel.preview";

} // namespace

// Keeps the state an HTML page needs to be written back: its path, encoding, byte order mark and
// line break. Loading has two steps: read() fills a Contents without touching the object, and
// take() commits it. Saving checks or changes the encoding first, then writes through LocalFile,
// and updates the members only once the write has worked. Encoding::System doubles as the sign of
// a new document, so changing m_encoding also changes how line breaks are saved.
HtmlDocumentFile::HtmlDocumentFile(QObject *parent)
    : QObject(parent)
    , m_lineBreak(LineText::lineBreak.toString())
{ }

void HtmlDocumentFile::startUntitled()
{
    m_encoding = Encoding::System;
    m_byteOrderMark = false;
    m_lineBreak = LineText::lineBreak.toString();
    // Comes last, so that receivers of filePathChanged() already find the encoding and line break
    // reset.
    setFilePath(QString());
}

QString HtmlDocumentFile::firstLineBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return u"\n"_s;
        // A CR at the very end has no next character to look at and counts as a lone CR; "a\r\nb"
        // gives CR LF, "a\rb" gives CR.
        if (text.at(i) == u'\r')
            return i + 1 < text.size() && text.at(i + 1) == u'\n' ? u"\r\n"_s : u"\r"_s;
    }
    return LineText::lineBreak.toString();
}

QByteArray HtmlDocumentFile::encode(const QString &text) const
{
    return PageEncoding::encode(text, m_encoding, m_byteOrderMark);
}

bool HtmlDocumentFile::canEncode(const QString &text) const
{
    return PageEncoding::canEncode(text, m_encoding);
}

char32_t HtmlDocumentFile::firstForeignCharacter(const QString &text) const
{
    return PageEncoding::firstForeignCharacter(text, m_encoding);
}

HtmlDocumentFile::Contents HtmlDocumentFile::read(const QString &path)
{
    Contents contents;
    contents.path = path;
    QByteArray bytes;
    if (!LocalFile::read(path, maxFileSize, bytes, contents.errorString))
        return contents;

    Decoded decoded = decode(bytes);
    // A UTF-8 page's text is its bytes, but for a byte order mark (decode() makes sure).
    if (decoded.encoding == Encoding::Utf8)
        contents.textUtf8 = decoded.byteOrderMark ? bytes.sliced(3) : std::move(bytes);
    bytes = QByteArray();
    contents.isRead = true;
    contents.encoding = decoded.encoding;
    contents.byteOrderMark = decoded.byteOrderMark;
    // Must run before the text is moved out on the next line.
    contents.lineBreak = firstLineBreak(decoded.text);
    contents.text = std::move(decoded.text);
    return contents;
}

bool HtmlDocumentFile::take(Contents contents, QString &text)
{
    if (!contents.isRead) {
        m_errorString = contents.errorString;
        return false;
    }
    m_encoding = contents.encoding;
    m_byteOrderMark = contents.byteOrderMark;
    m_lineBreak = std::move(contents.lineBreak);
    m_errorString.clear();
    text = std::move(contents.text);
    setFilePath(contents.path);
    return true;
}

bool HtmlDocumentFile::load(const QString &path, QString &text)
{
    return take(read(path), text);
}

bool HtmlDocumentFile::saveAs(
    const QString &path, const QString &text, const QString &expectedTarget)
{
    // Zero means that every character fits. The code is padded to four digits: 0xA9 shows as
    // U+00A9, while 0x1F600 keeps its five.
    if (const char32_t foreign = firstForeignCharacter(text)) {
        // Never a silent '?' and never a silent change of encoding: the author decides.
        m_errorString = u"The page's encoding, %1, cannot hold the character \"%2\" (U+%3)."_s.arg(
            PageEncoding::displayName(m_encoding), QString::fromUcs4(&foreign, 1),
            QString::number(uint(foreign), 16).toUpper().rightJustified(4, u'0'));
        return false;
    }
    const QString written = isNewDocument() ? LineText::join(LineText::split(text)) : text;
    if (!write(path, encode(written), expectedTarget))
        return false;
    setFilePath(path);
    return true;
}

bool HtmlDocumentFile::saveAsUtf8(const QString &path, QString &text, const QString &expectedTarget)
{
    const QString declared = PageEncoding::declareUtf8(text);
    const bool byteOrderMark = !PageEncoding::findDeclaration(declared).found();
    // Asked before m_encoding becomes Utf8 below, after which isNewDocument() is false.
    const QString written = isNewDocument() ? LineText::join(LineText::split(declared)) : declared;
    if (!write(path, PageEncoding::encode(written, Encoding::Utf8, byteOrderMark), expectedTarget))
        return false;
    m_encoding = Encoding::Utf8;
    m_byteOrderMark = byteOrderMark;
    // The caller gets the changed declaration only; the CR LF joining of a new document stays in
    // the file.
    text = declared;
    setFilePath(path);
    return true;
}

bool HtmlDocumentFile::writeLines(const QString &path, const QString &text)
{
    const QString lines = LineText::join(LineText::split(text));
    const QByteArray bytes = canEncode(lines)
        ? encode(lines)
        // The preview shows what the author typed even before the page's encoding is settled.
        : PageEncoding::encode(lines, Encoding::Utf8, true);
    if (!LocalFile::replace(
            path, bytes, m_errorString, LocalFile::ReplaceOptions::ownFile(previewMark)))
        return false;
    // Taken after the replacement, so that it identifies the file now at path. Without an identity
    // the write still succeeds, and isForeignFile() has the mark to go by.
    if (const std::optional<LocalFile::Identity> written = LocalFile::identify(path))
        m_writtenFiles.insert(path, *written);
    return true;
}

bool HtmlDocumentFile::isForeignFile(const QString &path) const
{
    struct stat status = {};
    // lstat() looks at a link itself, not at its target. Only a missing file is surely not
    // foreign; another failure, such as a denied folder, counts as foreign, so that the author is
    // asked.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno != ENOENT;
    // A folder, a pipe or a device is never replaced; writeLines() says why.
    if (S_ISLNK(status.st_mode))
        return true;
    if (!S_ISREG(status.st_mode))
        return false;
    const auto written = m_writtenFiles.constFind(path);
    // A failed identify() gives an empty optional, which equals no stored identity, so the mark
    // decides.
    if (written != m_writtenFiles.cend() && *written == LocalFile::identify(path))
        return false;
    return !LocalFile::isMarked(path, previewMark);
}

bool HtmlDocumentFile::write(
    const QString &path, const QByteArray &bytes, const QString &expectedTarget)
{
    return LocalFile::replace(
        path, bytes, m_errorString, LocalFile::ReplaceOptions::expecting(expectedTarget));
}

void HtmlDocumentFile::setFilePath(const QString &path)
{
    // Saving again to the same path emits no signal.
    if (m_filePath == path)
        return;
    m_filePath = path;
    Q_EMIT filePathChanged(path);
}
