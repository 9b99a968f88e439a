#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The file behind the editor's document. It reads a file whole before anything changes, writes
// through a temporary file that replaces the target only once all was written, and keeps what
// it needs to write an unedited document back byte for byte: the encoding it was read with and
// its byte order mark. The line breaks stay in the text itself. A new document is written as its
// lines, each followed by CR LF.
class HtmlDocumentFile : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlDocumentFile)

public:
    enum class Encoding {
        System, // a new document: the system's 8-bit encoding
        Utf8, // read as valid UTF-8
        Latin1, // bytes that are no valid UTF-8, kept one character per byte
    };

    struct Decoded
    {
        QString text;
        Encoding encoding = Encoding::Utf8;
        bool byteOrderMark = false;
    };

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

    // A new untitled document.
    void startUntitled();

    // Reads the whole file into text. Only when that worked does the file become this
    // document's; on failure nothing changes and errorString() says why.
    bool load(const QString &path, QString &text);

    // Writes text to path and makes it this document's file: a document read from a file as it
    // is, a new one as its lines each followed by CR LF. On failure the file at path is left as
    // it was and errorString() says why.
    bool saveAs(const QString &path, const QString &text);

    // Writes the lines of text, each followed by CR LF, to path (the editor's preview file).
    bool writeLines(const QString &path, const QString &text);

    // The bytes text is written as: the encoding it was read with and its byte order mark. Text
    // read as Latin-1 that gained characters Latin-1 cannot hold is written as UTF-8.
    QByteArray encode(const QString &text) const;

    static Decoded decode(const QByteArray &bytes);
    static QString firstLineBreak(const QString &text);

Q_SIGNALS:
    void filePathChanged(const QString &path);

private:
    bool write(const QString &path, const QByteArray &bytes);
    void setFilePath(const QString &path);

    QString m_filePath;
    Encoding m_encoding = Encoding::System;
    bool m_byteOrderMark = false;
    QString m_lineBreak;
    QString m_errorString;
};
