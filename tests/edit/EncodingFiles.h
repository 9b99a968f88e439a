// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

using namespace Qt::StringLiterals;

// Pages in the encodings the editor reads, with what it shows of them and what a typed
// character makes of them: one the page's encoding holds, and one it may not hold (then the
// page is saved as UTF-8 only when the author agrees, its declared charset changed to "utf-8",
// or a byte order mark put first where it declares none).
inline void addEncodingFiles()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QByteArray>("insideBytes");
    QTest::addColumn<QString>("outside");
    // Whether the page's encoding lacks the outside character, so that saving asks.
    QTest::addColumn<bool>("asks");
    // The whole file once the outside character was typed and saved.
    QTest::addColumn<QByteArray>("outsideBytes");

    QTest::newRow("windows-1252: euro, curly quotes, dash")
        << QByteArray("<p>\x80 \x93x\x94 \x96</p>\r\n")
        << u"<p>\u20AC \u201Cx\u201D \u2013</p>\r\n"_s << u"\u00E9"_s << QByteArray("\xE9")
        << u"\u2192"_s << true
        << QByteArray("\xEF\xBB\xBF<p>\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93</p>\r\n"
                      "\xE2\x86\x92");
    QTest::newRow("declared latin-1: read as windows-1252")
        << QByteArray("<meta charset=\"iso-8859-1\"><p>\x80 caf\xE9</p>")
        << u"<meta charset=\"iso-8859-1\"><p>\u20AC caf\u00E9</p>"_s << u"\u2122"_s
        << QByteArray("\x99") << u"\u0100"_s << true
        << QByteArray("<meta charset=\"utf-8\"><p>\xE2\x82\xAC caf\xC3\xA9</p>\xC4\x80");
    QTest::newRow("declared latin-1 in http-equiv, bytes valid as utf-8")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"
                      "\xC3\xA9")
        << u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">\u00C3\u00A9"_s
        << u"\u201E"_s << QByteArray("\x84") << u"\u2192"_s << true
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"
                      "\xC3\x83\xC2\xA9\xE2\x86\x92");
    QTest::newRow("declared us-ascii: read as windows-1252")
        << QByteArray("<meta charset=us-ascii>\x96") << u"<meta charset=us-ascii>\u2013"_s
        << u"\u00FF"_s << QByteArray("\xFF") << u"\u03A9"_s << true
        << QByteArray("<meta charset=utf-8>\xE2\x80\x93\xCE\xA9");
    QTest::newRow("declared utf-8 without byte order mark")
        << QByteArray("<meta charset=\"utf-8\"><p>\xE2\x82\xAC</p>")
        << u"<meta charset=\"utf-8\"><p>\u20AC</p>"_s << u"\u2192"_s << QByteArray("\xE2\x86\x92")
        << u"\U0001F600"_s << false
        << QByteArray("<meta charset=\"utf-8\"><p>\xE2\x82\xAC</p>\xF0\x9F\x98\x80");
    QTest::newRow("utf-8 without declaration")
        << QByteArray("<p>gr\xC3\xBC\xC3\x9F</p>") << u"<p>gr\u00FC\u00DF</p>"_s << u"\u20AC"_s
        << QByteArray("\xE2\x82\xAC") << u"\u4E2D"_s << false
        << QByteArray("<p>gr\xC3\xBC\xC3\x9F</p>\xE4\xB8\xAD");
    QTest::newRow("utf-8 byte order mark")
        << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n") << u"<p>\u00E9</p>\r\n"_s
        << u"\U0001F600"_s << QByteArray("\xF0\x9F\x98\x80") << u"\u2192"_s << false
        << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n\xE2\x86\x92");
    // A stray byte shows as one character that is written back as that byte; the rest of the
    // page stays UTF-8 text, never read again through another encoding.
    QTest::newRow("declared utf-8 with a stray byte")
        << QByteArray("<meta charset=utf-8><p>Caf\xC3\xA9 \xE9</p>")
        << u"<meta charset=utf-8><p>Caf\u00E9 \uEFE9</p>"_s << u"\u00E9"_s << QByteArray("\xC3\xA9")
        << u"\U0001F600"_s << false
        << QByteArray("<meta charset=utf-8><p>Caf\xC3\xA9 \xE9</p>\xF0\x9F\x98\x80");
    QTest::newRow("utf-8 byte order mark, then a stray byte")
        << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9\x80</p>") << u"<p>\u00E9\uEF80</p>"_s << u"\u2192"_s
        << QByteArray("\xE2\x86\x92") << u"\u4E2D"_s << false
        << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9\x80</p>\xE4\xB8\xAD");
    QTest::newRow("utf-16 byte order mark")
        << QByteArray("\xFF\xFE<\0p\0>\0\xAC\x20", 10) << u"<p>\u20AC"_s << u"\u00E9"_s
        << QByteArray("\xE9\0", 2) << u"\u2192"_s << false
        << QByteArray("\xFF\xFE<\0p\0>\0\xAC\x20\x92\x21", 12);
    QTest::newRow("windows-1252: undefined bytes kept")
        << QByteArray("<p>\x81\x8D\x8F\x90\x9D \xE9</p>")
        << u"<p>\u0081\u008D\u008F\u0090\u009D \u00E9</p>"_s << u"\u20AC"_s << QByteArray("\x80")
        << u"\u2192"_s << true
        << QByteArray(
               "\xEF\xBB\xBF<p>\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D \xC3\xA9</p>\xE2\x86\x92");
}
