// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageEncoding.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPageEncoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findDeclaration_data();
    void findDeclaration();
    void encodingForLabel_data();
    void encodingForLabel();
    void windows1252_everyByteRoundTrips();
    void windows1252_holdsOnlyItsOwnCharacters_data();
    void windows1252_holdsOnlyItsOwnCharacters();
    void declareUtf8_data();
    void declareUtf8();
    void charsetName_data();
    void charsetName();
};

void TestPageEncoding::findDeclaration_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("start");

    QTest::newRow("meta charset, quoted")
        << QByteArray("<meta charset=\"ISO-8859-1\">") << u"iso-8859-1"_s << 15;
    QTest::newRow("meta charset, single quotes")
        << QByteArray("<meta charset='utf-8'>") << u"utf-8"_s << 15;
    QTest::newRow("meta charset, bare") << QByteArray("<META CHARSET=latin1>") << u"latin1"_s << 14;
    QTest::newRow("meta charset, spaces around the label")
        << QByteArray("<meta charset=\" utf-8 \">") << u"utf-8"_s << 16;
    QTest::newRow("http-equiv content type") << QByteArray(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">")
                                             << u"windows-1252"_s << 60;
    QTest::newRow("content before http-equiv")
        << QByteArray("<meta content='text/html;charset=us-ascii' http-equiv=content-type>")
        << u"us-ascii"_s << 33;
    QTest::newRow("content without http-equiv: none")
        << QByteArray("<meta content=\"text/html; charset=utf-8\">") << QString() << -1;
    QTest::newRow("http-equiv without charset: none")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html\">") << QString()
        << -1;
    QTest::newRow("in a comment: none")
        << QByteArray("<!-- <meta charset=utf-8> -->") << QString() << -1;
    QTest::newRow("after a comment")
        << QByteArray("<!-- x --><meta charset=utf-8>") << u"utf-8"_s << 24;
    QTest::newRow("inside another tag's attribute: none")
        << QByteArray("<a title=\"<meta charset=utf-8>\">") << QString() << -1;
    QTest::newRow("first of two") << QByteArray("<meta charset=utf-8><meta charset=latin1>")
                                  << u"utf-8"_s << 14;
    QTest::newRow("after 1024 bytes: none")
        << QByteArray(1024, ' ') + "<meta charset=utf-8>" << QString() << -1;
    QTest::newRow("cut by the 1024th byte: none")
        << QByteArray(1010, ' ') + "<meta charset=utf-8>" << QString() << -1;
    QTest::newRow("metadata is no meta")
        << QByteArray("<metadata charset=utf-8>") << QString() << -1;
    QTest::newRow("empty label: none") << QByteArray("<meta charset=\"\">") << QString() << -1;
}

void TestPageEncoding::findDeclaration()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, label);
    QFETCH(int, start);
    const PageEncoding::Declaration fromBytes = PageEncoding::findDeclaration(page);
    QCOMPARE(fromBytes.label, label);
    QCOMPARE(fromBytes.start, start);
    if (fromBytes.found())
        QCOMPARE(
            page.mid(fromBytes.start, fromBytes.end - fromBytes.start).toLower(), label.toLatin1());
    // The text of the page finds the same place.
    const PageEncoding::Declaration fromText
        = PageEncoding::findDeclaration(QString::fromLatin1(page));
    QCOMPARE(fromText.label, label);
    QCOMPARE(fromText.start, start);
}

void TestPageEncoding::encodingForLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("encoding");
    const int utf8 = int(PageEncoding::Encoding::Utf8);
    const int windows1252 = int(PageEncoding::Encoding::Windows1252);
    for (const QString &label : { u"iso-8859-1"_s, u"ISO8859-1"_s, u"latin1"_s, u"l1"_s,
             u"us-ascii"_s, u"ascii"_s, u"windows-1252"_s, u"cp1252"_s, u"x-cp1252"_s })
        QTest::newRow(qPrintable(label)) << label << windows1252;
    for (const QString &label : { u"utf-8"_s, u"UTF8"_s, u"unicode-1-1-utf-8"_s })
        QTest::newRow(qPrintable(label)) << label << utf8;
    // Declared in a page's own ASCII bytes, UTF-16 can only mean UTF-8.
    QTest::newRow("utf-16 declared in the page") << u"utf-16"_s << utf8;
    QTest::newRow("another encoding") << u"iso-8859-2"_s << -1;
    QTest::newRow("nonsense") << u"klingon"_s << -1;
}

void TestPageEncoding::encodingForLabel()
{
    QFETCH(QString, label);
    QFETCH(int, encoding);
    const std::optional<PageEncoding::Encoding> mapped = PageEncoding::encodingForLabel(label);
    QCOMPARE(mapped ? int(*mapped) : -1, encoding);
}

void TestPageEncoding::windows1252_everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = PageEncoding::decodeWindows1252(all);
    QCOMPARE(text.size(), 256);
    QVERIFY(PageEncoding::canEncode(text, PageEncoding::Encoding::Windows1252));
    QCOMPARE(PageEncoding::encode(text, PageEncoding::Encoding::Windows1252), all);
    // Distinct bytes, distinct characters.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x81), QChar(0x81));
    QCOMPARE(text.at(0x9F), QChar(0x178));
    QCOMPARE(text.at(0xE9), QChar(0xE9));
}

void TestPageEncoding::windows1252_holdsOnlyItsOwnCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("foreign");
    QTest::newRow("latin-1 letters and the euro") << u"caf\u00E9 \u20AC \u2122"_s << 0u;
    QTest::newRow("arrow") << u"a\u2192b"_s << 0x2192u;
    QTest::newRow("C1 control that 0x80 is not") << u"\u0080"_s << 0x80u;
    QTest::newRow("emoji, one character of two halves") << u"x\U0001F600"_s << 0x1F600u;
}

void TestPageEncoding::windows1252_holdsOnlyItsOwnCharacters()
{
    QFETCH(QString, text);
    QFETCH(uint, foreign);
    using PageEncoding::Encoding;
    QCOMPARE(uint(PageEncoding::firstForeignCharacter(text, Encoding::Windows1252)), foreign);
    QCOMPARE(PageEncoding::canEncode(text, Encoding::Windows1252), foreign == 0);
    QVERIFY(PageEncoding::canEncode(text, Encoding::Utf8));
    // Never a '?' in place of a character.
    QVERIFY(!PageEncoding::encode(text, Encoding::Windows1252).contains('?'));
}

void TestPageEncoding::declareUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("declared");
    QTest::newRow("meta charset") << u"<meta charset=\"iso-8859-1\">x"_s
                                  << u"<meta charset=\"utf-8\">x"_s;
    QTest::newRow("http-equiv")
        << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"_s
        << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"_s;
    QTest::newRow("both") << u"<meta charset=latin1><meta charset=us-ascii>"_s
                          << u"<meta charset=utf-8><meta charset=utf-8>"_s;
    QTest::newRow("none") << u"<meta http-equiv=\"Content-Type\" content=\"text/html\">"_s
                          << u"<meta http-equiv=\"Content-Type\" content=\"text/html\">"_s;
}

void TestPageEncoding::declareUtf8()
{
    QFETCH(QString, text);
    QFETCH(QString, declared);
    QCOMPARE(PageEncoding::declareUtf8(text), declared);
}

void TestPageEncoding::charsetName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("charset");
    QTest::newRow("ascii") << QByteArray("<p>x</p>") << QByteArray("utf-8");
    QTest::newRow("utf-8") << QByteArray("<p>\xC3\xA9</p>") << QByteArray("utf-8");
    QTest::newRow("windows-1252") << QByteArray("<p>\x93x\x94</p>") << QByteArray("windows-1252");
    QTest::newRow("declared latin-1")
        << QByteArray("<meta charset=iso-8859-1>\xC3\xA9") << QByteArray("windows-1252");
    QTest::newRow("byte order mark over a declaration")
        << QByteArray("\xEF\xBB\xBF<meta charset=iso-8859-1>") << QByteArray("utf-8");
    QTest::newRow("utf-16") << QByteArray("\xFF\xFEx\0", 4) << QByteArray("utf-16le");
    // The page's own declaration speaks for encodings this program does not read.
    QTest::newRow("declared another encoding")
        << QByteArray("<meta charset=iso-8859-2>\xB1") << QByteArray();
}

void TestPageEncoding::charsetName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, charset);
    QCOMPARE(PageEncoding::charsetName(bytes), charset);
}

QTEST_GUILESS_MAIN(TestPageEncoding)
#include "tst_pageencoding.moc"
