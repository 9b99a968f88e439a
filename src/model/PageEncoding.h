// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// How the bytes of an HTML page become text and back, read the way browsers read a local page:
// a byte order mark wins, then the charset the page declares near its start, then UTF-8 where
// the bytes are valid UTF-8, else Windows-1252. Every file decodes to a text that encodes back
// to the same bytes, so an unedited page is written back byte for byte.
//
// A page that is UTF-8 by its mark or its declaration, or plainly UTF-8 but for a few bytes,
// and holds bytes that are not UTF-8 is still read as UTF-8: each stray byte becomes one character
// of its own (strayByteCharacter()), which is written back as that byte, so its valid text is never
// read as Windows-1252 and encoded a second time.
//
// Nothing here keeps state between calls: pages may be decoded and encoded on any thread, on
// several at once (the editor reads its pages away from the window's thread).
namespace PageEncoding {

enum class Encoding {
    System, // the system's 8-bit encoding, in which new pages and the preview files are written
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Windows1252, // also what pages declaring ISO-8859-1 or US-ASCII really are
    Utf8WithStrayBytes, // UTF-8 with stray bytes kept as strayByteCharacter()s
};

// Stray bytes 0x80 to 0xFF of a UTF-8 page stand in its text as the private-use characters
// U+EF80 to U+EFFF, one for each byte.
inline constexpr char16_t firstStrayByteCharacter = 0xEF80;
inline constexpr char16_t strayByteCharacter(unsigned char byte)
{
    return char16_t(firstStrayByteCharacter + (byte - 0x80));
}
inline constexpr bool isStrayByteCharacter(char16_t c)
{
    return c >= firstStrayByteCharacter && c <= 0xEFFF;
}

// How far into a page browsers look for a declared charset.
inline constexpr qsizetype declarationWindow = 1024;

// A charset a page declares with <meta charset=...> or <meta http-equiv="Content-Type"
// content="...; charset=...">: where its label stands, and the label itself.
struct Declaration
{
    qsizetype start = -1;
    qsizetype end = -1;
    QString label;

    bool found() const { return start >= 0; }
};

// Every declaration within the first declarationWindow characters, in order.
QList<Declaration> findDeclarations(QStringView text);
// The first declaration within the first declarationWindow bytes or characters.
Declaration findDeclaration(QByteArrayView bytes);
Declaration findDeclaration(QStringView text);

// Maps a declared label as browsers map it; nothing for labels of other encodings.
std::optional<Encoding> encodingForLabel(QStringView label);

struct Decoded
{
    QString text;
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;
    // A declared label this unit cannot decode; the bytes were read by the rules after it.
    QString foreignLabel;
    // With Utf8WithStrayBytes: how many bytes were not UTF-8, and the offset of the first.
    qsizetype strayBytes = 0;
    qsizetype firstStrayByte = -1;
    qsizetype multiByteCharacters = 0;
};

Decoded decode(QByteArrayView bytes);

// True when every character of text has bytes in the encoding.
bool canEncode(QStringView text, Encoding encoding);
// The first character of text the encoding cannot hold, or 0.
char32_t firstForeignCharacter(QStringView text, Encoding encoding);
// The bytes of text in the encoding, with a byte order mark if asked. Characters the encoding
// cannot hold must not be there (see canEncode); they are written as UTF-8, never as '?'.
QByteArray encode(QStringView text, Encoding encoding, bool byteOrderMark = false);

QString decodeWindows1252(QByteArrayView bytes);

// The charset browsers are to be told for a page's bytes: what decode() finds, or, where the
// page declares a charset outside this unit's reach, empty so that its own declaration rules.
QByteArray charsetName(QByteArrayView bytes);
QByteArray charsetName(Encoding encoding);
// A short name for messages, such as "Windows-1252".
QString displayName(Encoding encoding);

// text with its declared charset, if it declares one, changed to "utf-8".
QString declareUtf8(const QString &text);

} // namespace PageEncoding
