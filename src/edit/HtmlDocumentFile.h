// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalFile.h"
#include "PageEncoding.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

// The file behind the editor's document. It reads a regular file whole before anything changes,
// writes through LocalFile so that a failed write leaves the old file as it was, and keeps what
// it needs to write an unedited document back byte for byte: the encoding it was read with and
// its byte order mark. The line breaks stay in the text itself. A new document is written as its
// lines, each followed by CR LF.
class HtmlDocumentFile : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlDocumentFile)

public:
    using Encoding = PageEncoding::Encoding;
    using Decoded = PageEncoding::Decoded;

    // Larger files are refused: the editor keeps several copies of a document (its own, the
    // undo history, the colouring), and no hand-edited page comes near this.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    explicit HtmlDocumentFile(QObject *parent = nullptr);

    // Empty while the document is untitled.
    QString filePath() const { return m_filePath; }
    // True for a document started new rather than read from a file, saved or not.
    bool isNewDocument() const { return m_encoding == Encoding::System; }
    Encoding encoding() const { return m_encoding; }
    bool hasByteOrderMark() const { return m_byteOrderMark; }
    // The first line break of the text read, the one new lines should use; CR LF otherwise.
    QString lineBreak() const { return m_lineBreak; }
    QString errorString() const { return m_errorString; }

    // A file read whole and decoded, not yet any document's.
    struct Contents
    {
        QString path;
        bool isRead = false;
        // Why it could not be read, when it could not.
        QString errorString;
        QString text;
        // The same text as UTF-8 where the file itself holds it so (a UTF-8 page), else null.
        QByteArray textUtf8;
        Encoding encoding = Encoding::Utf8;
        bool byteOrderMark = false;
        QString lineBreak;
    };

    // A new untitled document.
    void startUntitled();

    // Reads and decodes the file at path. It touches no document, so that it may run on any
    // thread, several at once, while the document goes on being edited.
    static Contents read(const QString &path);
    // Makes a file that read() read this document's and puts its text into text; on failure
    // nothing changes and errorString() says why.
    bool take(Contents contents, QString &text);
    // Reads the whole file into text (read(), then take()). Only when that worked does the file
    // become this document's; on failure nothing changes and errorString() says why.
    bool load(const QString &path, QString &text);

    // True when the document's encoding can hold every character of text.
    bool canEncode(const QString &text) const;
    // The first character of text the document's encoding cannot hold, or 0.
    char32_t firstForeignCharacter(const QString &text) const;

    // Writes text to path in the document's encoding and makes it this document's file: a
    // document read from a file as it is, a new one as its lines each followed by CR LF. Text the
    // encoding cannot hold is not written (see saveAsUtf8()). A link at path is followed;
    // expectedTarget, when given, is where path led when the author chose it
    // (LocalFile::resolve()), and nothing is written where it leads elsewhere by now. On failure
    // the file at path is left as it was and errorString() says why.
    bool saveAs(const QString &path, const QString &text, const QString &expectedTarget = {});

    // As saveAs(), but writes UTF-8 and from then on keeps the document in UTF-8. The charset
    // text declares is changed to "utf-8" first; text that declares none gets a byte order mark,
    // so that browsers read it as UTF-8 all the same. text becomes the text written.
    bool saveAsUtf8(const QString &path, QString &text, const QString &expectedTarget = {});

    // Writes the lines of text, each followed by CR LF, to path (the editor's preview file): in
    // the document's encoding, or as UTF-8 with a byte order mark when that cannot hold them.
    // The file is this program's own: whatever stands at path is replaced, a link included,
    // and nothing is written through a link. Ask isForeignFile() first.
    bool writeLines(const QString &path, const QString &text);
    // True when a file or link stands at path that this program did not write as a preview
    // file, such as a page of the author's. Such a file is not to be replaced unasked.
    bool isForeignFile(const QString &path) const;

    // The bytes text is written as: the encoding it was read with and its byte order mark.
    QByteArray encode(const QString &text) const;

    static Decoded decode(const QByteArray &bytes) { return PageEncoding::decode(bytes); }
    static QString firstLineBreak(const QString &text);

Q_SIGNALS:
    void filePathChanged(const QString &path);

private:
    bool write(const QString &path, const QByteArray &bytes, const QString &expectedTarget);
    void setFilePath(const QString &path);

    // The preview files written here, by path, as the file system identifies them; for file
    // systems that keep no mark on them.
    QHash<QString, LocalFile::Identity> m_writtenFiles;
    QString m_filePath;
    Encoding m_encoding = Encoding::System;
    bool m_byteOrderMark = false;
    QString m_lineBreak;
    QString m_errorString;
};
