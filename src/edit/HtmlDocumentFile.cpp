#include "HtmlDocumentFile.h"

#include "LineText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView utf8Bom = "\xEF\xBB\xBF";

bool fitsLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

} // namespace

HtmlDocumentFile::HtmlDocumentFile(QObject *parent)
    : QObject(parent)
    , m_lineBreak(LineText::lineBreak.toString())
{ }

void HtmlDocumentFile::startUntitled()
{
    m_encoding = Encoding::System;
    m_byteOrderMark = false;
    m_lineBreak = LineText::lineBreak.toString();
    setFilePath(QString());
}

HtmlDocumentFile::Decoded HtmlDocumentFile::decode(const QByteArray &bytes)
{
    Decoded decoded;
    QByteArrayView rest(bytes);
    if (rest.startsWith(utf8Bom)) {
        decoded.byteOrderMark = true;
        rest = rest.sliced(utf8Bom.size());
    }

    // Keep a second byte order mark as a character: the one above is all we strip.
    QStringDecoder utf8(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(rest);
    if (!utf8.hasError() && text.toUtf8() == rest) {
        decoded.text = std::move(text);
        decoded.encoding = Encoding::Utf8;
        return decoded;
    }

    // Not UTF-8: one character per byte, so that writing it back restores every byte. A
    // leading EF BB BF then was no byte order mark but part of the text.
    decoded.text = QString::fromLatin1(bytes);
    decoded.encoding = Encoding::Latin1;
    decoded.byteOrderMark = false;
    return decoded;
}

QString HtmlDocumentFile::firstLineBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return u"\n"_s;
        if (text.at(i) == u'\r')
            return i + 1 < text.size() && text.at(i + 1) == u'\n' ? u"\r\n"_s : u"\r"_s;
    }
    return LineText::lineBreak.toString();
}

QByteArray HtmlDocumentFile::encode(const QString &text) const
{
    switch (m_encoding) {
    case Encoding::System:
        return LineText::toLocal8Bit(text);
    case Encoding::Latin1:
        if (fitsLatin1(text))
            return text.toLatin1();
        break;
    case Encoding::Utf8:
        break;
    }
    QByteArray bytes;
    if (m_byteOrderMark)
        bytes = utf8Bom.toByteArray();
    bytes += text.toUtf8();
    return bytes;
}

bool HtmlDocumentFile::load(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_errorString = file.errorString();
        return false;
    }

    Decoded decoded = decode(bytes);
    m_encoding = decoded.encoding;
    m_byteOrderMark = decoded.byteOrderMark;
    m_lineBreak = firstLineBreak(decoded.text);
    m_errorString.clear();
    text = std::move(decoded.text);
    setFilePath(path);
    return true;
}

bool HtmlDocumentFile::saveAs(const QString &path, const QString &text)
{
    const bool latin1Kept = m_encoding != Encoding::Latin1 || fitsLatin1(text);
    const QString written = isNewDocument() ? LineText::join(LineText::split(text)) : text;
    if (!write(path, encode(written)))
        return false;
    if (!latin1Kept)
        m_encoding = Encoding::Utf8;
    setFilePath(path);
    return true;
}

bool HtmlDocumentFile::writeLines(const QString &path, const QString &text)
{
    return write(path, encode(LineText::join(LineText::split(text))));
}

bool HtmlDocumentFile::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // A file the author may write in a folder where no temporary file can be made is written
    // in place; everywhere else the target is replaced only once all was written.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        m_errorString = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_errorString = file.errorString();
        return false;
    }
    m_errorString.clear();
    return true;
}

void HtmlDocumentFile::setFilePath(const QString &path)
{
    if (m_filePath == path)
        return;
    m_filePath = path;
    Q_EMIT filePathChanged(path);
}
