// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageEncoding.h"

#include "TagAttributes.h"

#include <algorithm>
#include <array>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace PageEncoding {

namespace {

constexpr QByteArrayView utf8Bom = "\xEF\xBB\xBF";
constexpr QByteArrayView utf16LittleEndianBom = "\xFF\xFE";
constexpr QByteArrayView utf16BigEndianBom = "\xFE\xFF";

// Windows-1252's characters for the bytes 0x80 to 0x9F. The five bytes it leaves undefined
// read as the C1 control characters of the same number, as browsers read them, so that they
// are written back as they came.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

// The byte of a character in Windows-1252, or -1.
int windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < windows1252High.size(); ++i) {
        if (windows1252High[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

bool isSpace(char16_t c)
{
    return TagAttributes::isSpace(c);
}

char16_t lower(char16_t c)
{
    return TagAttributes::lower(c);
}

bool isAsciiLetter(char16_t c)
{
    const char16_t l = lower(c);
    return l >= u'a' && l <= u'z';
}

// The prescan browsers run over the start of a page to find its declared charset: comments,
// other tags and their attributes are stepped over, <meta> tags are read.
class Prescan
{
public:
    explicit Prescan(QStringView text)
        : m_text(text.left(declarationWindow))
    { }

    QList<Declaration> run()
    {
        QList<Declaration> found;
        while (m_pos < m_text.size()) {
            if (at(u"<!--")) {
                const qsizetype end = m_text.indexOf(u"-->", m_pos + 2);
                if (end < 0)
                    break;
                m_pos = end + 3;
            } else if (at(u"<meta") && m_pos + 5 < m_text.size()
                && (isSpace(m_text[m_pos + 5].unicode()) || m_text[m_pos + 5] == u'/')) {
                m_pos += 6;
                if (const Declaration declaration = meta(); declaration.found())
                    found.append(declaration);
                ++m_pos;
            } else if (m_pos + 1 < m_text.size() && m_text[m_pos] == u'<'
                && (isAsciiLetter(m_text[m_pos + 1].unicode())
                    || (m_text[m_pos + 1] == u'/' && m_pos + 2 < m_text.size()
                        && isAsciiLetter(m_text[m_pos + 2].unicode())))) {
                while (m_pos < m_text.size() && !isSpace(m_text[m_pos].unicode())
                    && m_text[m_pos] != u'>')
                    ++m_pos;
                attributes();
                ++m_pos;
            } else if (at(u"<!") || at(u"</") || at(u"<?")) {
                const qsizetype end = m_text.indexOf(u'>', m_pos);
                if (end < 0)
                    break;
                m_pos = end + 1;
            } else {
                ++m_pos;
            }
        }
        return found;
    }

private:
    bool at(QStringView what) const
    {
        return m_text.sliced(m_pos).startsWith(what, Qt::CaseInsensitive);
    }

    // Steps over the attributes of the tag at m_pos, leaving m_pos at its '>' (or the end).
    QList<TagAttributes::Attribute> attributes()
    {
        QList<TagAttributes::Attribute> list;
        TagAttributes scanner(m_text, m_pos);
        while (std::optional<TagAttributes::Attribute> attribute = scanner.next())
            list.append(std::move(*attribute));
        m_pos = scanner.position();
        return list;
    }

    // Reads the attributes of a <meta> tag; a declaration if they make one.
    Declaration meta()
    {
        QStringList names;
        bool gotPragma = false;
        std::optional<bool> needPragma;
        Declaration declaration;
        for (const TagAttributes::Attribute &attribute : attributes()) {
            if (names.contains(attribute.name))
                continue;
            names.append(attribute.name);
            const QStringView value = attribute.value(m_text);
            if (attribute.name == u"http-equiv") {
                gotPragma = gotPragma || value.compare(u"content-type", Qt::CaseInsensitive) == 0;
            } else if (attribute.name == u"content" && !declaration.found()) {
                declaration = charsetInContent(value, attribute.valueStart);
                if (declaration.found())
                    needPragma = true;
            } else if (attribute.name == u"charset" && !declaration.found()) {
                declaration = label(attribute.valueStart, attribute.valueEnd);
                needPragma = false;
            }
        }
        if (!needPragma || (*needPragma && !gotPragma))
            return Declaration();
        return declaration;
    }

    // The charset named in a Content-Type value such as "text/html; charset=windows-1252".
    Declaration charsetInContent(QStringView content, qsizetype offset) const
    {
        qsizetype pos = 0;
        for (;;) {
            const qsizetype found = content.indexOf(u"charset", pos, Qt::CaseInsensitive);
            if (found < 0)
                return Declaration();
            pos = found + 7;
            while (pos < content.size() && isSpace(content[pos].unicode()))
                ++pos;
            if (pos < content.size() && content[pos] == u'=')
                break;
        }
        ++pos;
        while (pos < content.size() && isSpace(content[pos].unicode()))
            ++pos;
        if (pos >= content.size())
            return Declaration();
        const QChar quote = content[pos];
        if (quote == u'"' || quote == u'\'') {
            const qsizetype end = content.indexOf(quote, pos + 1);
            if (end < 0)
                return Declaration();
            return label(offset + pos + 1, offset + end);
        }
        qsizetype end = pos;
        while (end < content.size() && !isSpace(content[end].unicode()) && content[end] != u';')
            ++end;
        return label(offset + pos, offset + end);
    }

    Declaration label(qsizetype start, qsizetype end) const
    {
        while (start < end && isSpace(m_text[start].unicode()))
            ++start;
        while (end > start && isSpace(m_text[end - 1].unicode()))
            --end;
        Declaration declaration;
        if (start < 0 || start == end)
            return declaration;
        declaration.start = start;
        declaration.end = end;
        declaration.label = m_text.sliced(start, end - start).toString().toLower();
        return declaration;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // A byte order mark after the one taken off stays a character.
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0 where its first byte is
// not the start of one (browsers' rule: overlong forms, surrogates and code points past
// U+10FFFF are not UTF-8).
qsizetype utf8SequenceLength(QByteArrayView bytes)
{
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    if (at(1) < low || at(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    }
    return length;
}

QString utf8Run(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray encodeKeepingStrayBytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isStrayByteCharacter(c))
            continue;
        bytes += text.sliced(runStart, i - runStart).toUtf8();
        bytes.append(char(0x80 + (c - firstStrayByteCharacter)));
        runStart = i + 1;
    }
    bytes += text.sliced(runStart).toUtf8();
    return bytes;
}

// Bytes that are UTF-8 by their mark or declaration but not all valid: the valid sequences as
// their characters, each other byte as its stray byte character. Nothing where the valid text
// itself holds one of those characters, which would then be written back as a single byte.
std::optional<Decoded> utf8KeepingStrayBytes(QByteArrayView bytes)
{
    Decoded decoded;
    decoded.encoding = Encoding::Utf8WithStrayBytes;
    QString &text = decoded.text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = utf8SequenceLength(bytes.sliced(i));
        if (length > 0) {
            decoded.multiByteCharacters += length > 1;
            i += length;
            continue;
        }
        text += utf8Run(bytes.sliced(runStart, i - runStart));
        text += QChar(strayByteCharacter(static_cast<unsigned char>(bytes[i])));
        if (decoded.strayBytes++ == 0)
            decoded.firstStrayByte = i;
        runStart = ++i;
    }
    text += utf8Run(bytes.sliced(runStart));
    const auto strayCharacters = std::count_if(
        text.cbegin(), text.cend(), [](QChar c) { return isStrayByteCharacter(c.unicode()); });
    if (strayCharacters != decoded.strayBytes || encodeKeepingStrayBytes(text) != bytes)
        return std::nullopt;
    return decoded;
}

QByteArray utf16(QStringView text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

std::optional<QString> strictUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || utf16(text, encoding) != bytes)
        return std::nullopt;
    return text;
}

Decoded windows1252(QByteArrayView bytes)
{
    Decoded decoded;
    decoded.text = decodeWindows1252(bytes);
    decoded.encoding = Encoding::Windows1252;
    return decoded;
}

Decoded withByteOrderMark(QByteArrayView bytes)
{
    Decoded decoded;
    decoded.byteOrderMark = true;
    std::optional<QString> text;
    if (bytes.startsWith(utf8Bom)) {
        decoded.encoding = Encoding::Utf8;
        text = strictUtf8(bytes.sliced(utf8Bom.size()));
        // Marked as UTF-8: read as UTF-8 all the same, keeping the bytes that are not.
        if (!text) {
            if (std::optional<Decoded> kept = utf8KeepingStrayBytes(bytes.sliced(utf8Bom.size()))) {
                kept->byteOrderMark = true;
                kept->firstStrayByte += utf8Bom.size();
                return std::move(*kept);
            }
        }
    } else if (bytes.startsWith(utf16LittleEndianBom)) {
        decoded.encoding = Encoding::Utf16LittleEndian;
        text = strictUtf16(bytes.sliced(2), QStringConverter::Utf16LE);
    } else {
        decoded.encoding = Encoding::Utf16BigEndian;
        text = strictUtf16(bytes.sliced(2), QStringConverter::Utf16BE);
    }
    // Bytes that do not follow their mark are read one character per byte, the mark too,
    // so that they are written back as they came.
    if (!text)
        return windows1252(bytes);
    decoded.text = std::move(*text);
    return decoded;
}

} // namespace

QList<Declaration> findDeclarations(QStringView text)
{
    return Prescan(text).run();
}

Declaration findDeclaration(QStringView text)
{
    return Prescan(text).run().value(0);
}

Declaration findDeclaration(QByteArrayView bytes)
{
    // One character per byte keeps the offsets and the ASCII the prescan looks for.
    return findDeclaration(QString::fromLatin1(bytes.first(qMin(bytes.size(), declarationWindow))));
}

std::optional<Encoding> encodingForLabel(QStringView label)
{
    static constexpr std::array<QStringView, 6> utf8Labels = { u"unicode-1-1-utf-8",
        u"unicode11utf8", u"unicode20utf8", u"utf-8", u"utf8", u"x-unicode20utf8" };
    // A page that says UTF-16 in its own ASCII bytes is not UTF-16: browsers read it as UTF-8.
    static constexpr std::array<QStringView, 9> utf16Labels = { u"csunicode", u"iso-10646-ucs-2",
        u"ucs-2", u"unicode", u"unicodefeff", u"utf-16", u"utf-16le", u"unicodefffe", u"utf-16be" };
    static constexpr std::array<QStringView, 18> windows1252Labels = { u"ansi_x3.4-1968", u"ascii",
        u"cp1252", u"cp819", u"csisolatin1", u"ibm819", u"iso-8859-1", u"iso-ir-100", u"iso8859-1",
        u"iso88591", u"iso_8859-1", u"iso_8859-1:1987", u"l1", u"latin1", u"us-ascii",
        u"windows-1252", u"x-cp1252", u"x-user-defined" };
    const QString key = label.trimmed().toString().toLower();
    const auto has = [&key](const auto &labels) {
        return std::find(labels.begin(), labels.end(), key) != labels.end();
    };
    if (has(utf8Labels) || has(utf16Labels))
        return Encoding::Utf8;
    if (has(windows1252Labels))
        return Encoding::Windows1252;
    return std::nullopt;
}

Decoded decode(QByteArrayView bytes)
{
    if (bytes.startsWith(utf8Bom) || bytes.startsWith(utf16LittleEndianBom)
        || bytes.startsWith(utf16BigEndianBom))
        return withByteOrderMark(bytes);

    QString foreignLabel;
    bool declaresUtf8 = false;
    if (const Declaration declaration = findDeclaration(bytes); declaration.found()) {
        const std::optional<Encoding> declared = encodingForLabel(declaration.label);
        if (declared == Encoding::Windows1252)
            return windows1252(bytes);
        declaresUtf8 = declared == Encoding::Utf8;
        if (!declared)
            foreignLabel = declaration.label;
    }

    if (std::optional<QString> text = strictUtf8(bytes)) {
        Decoded decoded;
        decoded.text = std::move(*text);
        decoded.encoding = Encoding::Utf8;
        decoded.foreignLabel = foreignLabel;
        return decoded;
    }
    // A page declared UTF-8 whose bytes are not all UTF-8 is read as browsers read it, its
    // stray bytes kept as they are; so is an undeclared one that is plainly UTF-8 but for a
    // few stray bytes (more UTF-8 characters of several bytes than stray bytes).
    if (foreignLabel.isEmpty()) {
        if (std::optional<Decoded> kept = utf8KeepingStrayBytes(bytes);
            kept && (declaresUtf8 || kept->multiByteCharacters >= kept->strayBytes))
            return std::move(*kept);
    }
    Decoded decoded = windows1252(bytes);
    decoded.foreignLabel = foreignLabel;
    return decoded;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? windows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

char32_t firstForeignCharacter(QStringView text, Encoding encoding)
{
    // Everything else is a Unicode encoding. A stray byte character stands for a byte where a
    // page keeps them, and for itself where it does not.
    if (encoding != Encoding::Windows1252)
        return 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (windows1252Byte(c) >= 0)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text[i + 1].unicode());
        return c;
    }
    return 0;
}

bool canEncode(QStringView text, Encoding encoding)
{
    return firstForeignCharacter(text, encoding) == 0;
}

QByteArray encode(QStringView text, Encoding encoding, bool byteOrderMark)
{
    QByteArray bytes;
    switch (encoding) {
    case Encoding::System: {
        QStringEncoder encoder(QStringConverter::System);
        return encoder.encode(text);
    }
    case Encoding::Utf8:
        if (byteOrderMark)
            bytes = utf8Bom.toByteArray();
        return bytes + text.toUtf8();
    case Encoding::Utf16LittleEndian:
        if (byteOrderMark)
            bytes = utf16LittleEndianBom.toByteArray();
        return bytes + utf16(text, QStringConverter::Utf16LE);
    case Encoding::Utf16BigEndian:
        if (byteOrderMark)
            bytes = utf16BigEndianBom.toByteArray();
        return bytes + utf16(text, QStringConverter::Utf16BE);
    case Encoding::Utf8WithStrayBytes:
        if (byteOrderMark)
            bytes = utf8Bom.toByteArray();
        return bytes + encodeKeepingStrayBytes(text);
    case Encoding::Windows1252:
        break;
    }

    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (const int b = windows1252Byte(c); b >= 0) {
            bytes.append(char(b));
            continue;
        }
        // Not to be reached (callers ask canEncode first), but never a silent '?': a
        // character reference still shows the character in a browser.
        char32_t codePoint = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, text[++i].unicode());
        bytes += "&#" + QByteArray::number(uint(codePoint)) + ';';
    }
    return bytes;
}

QByteArray charsetName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::System:
#ifdef Q_OS_WIN
        return QByteArray();
#else
        // Qt writes the system encoding as UTF-8 everywhere but on Windows.
        return "utf-8";
#endif
    case Encoding::Utf8:
    case Encoding::Utf8WithStrayBytes:
        return "utf-8";
    case Encoding::Utf16LittleEndian:
        return "utf-16le";
    case Encoding::Utf16BigEndian:
        return "utf-16be";
    case Encoding::Windows1252:
        return "windows-1252";
    }
    return QByteArray();
}

QByteArray charsetName(QByteArrayView bytes)
{
    const Decoded decoded = decode(bytes);
    if (!decoded.foreignLabel.isEmpty())
        return QByteArray();
    return charsetName(decoded.encoding);
}

QString displayName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::System:
        return u"the system's encoding"_s;
    case Encoding::Utf8:
    case Encoding::Utf8WithStrayBytes:
        return u"UTF-8"_s;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        return u"UTF-16"_s;
    case Encoding::Windows1252:
        return u"Windows-1252"_s;
    }
    return QString();
}

QString declareUtf8(const QString &text)
{
    QString result = text;
    const QList<Declaration> declarations = findDeclarations(text);
    // From the last to the first, so that the earlier offsets still hold.
    for (auto it = declarations.crbegin(); it != declarations.crend(); ++it)
        result.replace(it->start, it->end - it->start, u"utf-8"_s);
    return result;
}

} // namespace PageEncoding
