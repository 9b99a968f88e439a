// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QTest>

// Files that must come back byte for byte when opened and saved again without edits: every kind
// of line break, encodings the editor reads, and the ends of a file.
inline void addRoundTripFiles()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("breaks: CR LF") << QByteArray("<html>\r\n<head>\r\n</head>\r\n</html>\r\n");
    QTest::newRow("breaks: LF") << QByteArray("<html>\n<head>\n</head>\n</html>\n");
    QTest::newRow("breaks: CR") << QByteArray("<html>\r<head>\r</head>\r</html>\r");
    // After the last tag come LF, CR LF and CR: the first ends that line, the other two each end
    // an empty one.
    QTest::newRow("breaks: mixed") << QByteArray("<html>\r\n<head>\n</head>\r</html>\n\r\n\r");
    QTest::newRow("encoding: utf-8 without byte order mark")
        << QByteArray("<p>gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80</p>\n");
    QTest::newRow("encoding: utf-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n");
    QTest::newRow("encoding: latin-1 bytes invalid in utf-8")
        << QByteArray("<p>caf\xE9 \xFC\xDF \x80\x9F \xA0</p>\r\n");
    QTest::newRow("encoding: windows-1252 euro, quotes and dash")
        << QByteArray("<p>\x80 \x93x\x94 \x96 \x85</p>\r\n");
    QTest::newRow("encoding: windows-1252 undefined bytes")
        << QByteArray("<p>\x81\x8D\x8F\x90\x9D</p>\r\n");
    // C3 A9 is one character in UTF-8 but two in the declared encoding.
    QTest::newRow("encoding: declared latin-1, bytes valid in utf-8")
        << QByteArray("<meta charset=iso-8859-1><p>\xC3\xA9</p>\r\n");
    QTest::newRow("encoding: declared utf-8, bytes invalid in utf-8")
        << QByteArray("<meta charset=utf-8><p>caf\xE9</p>\r\n");
    // The stray bytes are a lone E9, E2 82 cut short of its third byte, and FF FE, which is no
    // byte order mark away from the start.
    QTest::newRow("encoding: declared utf-8, utf-8 text and stray bytes")
        << QByteArray("<meta charset=utf-8><p>Caf\xC3\xA9 \xE9 \xE2\x82 \xFF\xFE</p>\r\n");
    // C0 AF is an overlong form of the slash and ED A0 80 an encoded surrogate. UTF-8 forbids
    // both, so a lenient decoder would lose these bytes.
    QTest::newRow("encoding: utf-8 byte order mark, then stray bytes")
        << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9 \xC0\xAF \xED\xA0\x80</p>");
    // The length is given because the bytes include NULs, where the constructor without a length
    // would stop.
    QTest::newRow("encoding: utf-16 little endian with byte order mark")
        << QByteArray("\xFF\xFE<\0p\0>\0\xAC\x20\r\0\n\0", 14);
    // Two bytes of mark and three more: the last UTF-16 unit has only its first half.
    QTest::newRow("encoding: utf-16 byte order mark, odd length") << QByteArray("\xFF\xFE<\0p", 5);
    QTest::newRow("encoding: NUL byte inside") << QByteArray("a\0b\r\nc", 6);
    QTest::newRow("end: no final line break") << QByteArray("<html>\r\n</html>");
    QTest::newRow("end: empty file") << QByteArray();
}
