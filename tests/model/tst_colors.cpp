// SPDX-License-Identifier: GPL-3.0-or-later
#include "TColor.h"
#include "TJvRgbToHtml.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void htmlColor_data();
    void htmlColor();
    void freshConverter_reportsBlack();
    void converter_keepsAssignedValue();
    void systemColor_resolvesThroughPalette();
    void standardColors_keepListOrderAndNames();
    void faderColor_data();
    void faderColor();
};

void TestColors::htmlColor_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QString>("html");

    QTest::newRow("nominal: red") << clRed << u"FF0000"_s;
    QTest::newRow("nominal: blue") << clBlue << u"0000FF"_s;
    QTest::newRow("nominal: sky blue") << clSkyBlue << u"A6CAF0"_s;
    QTest::newRow("nominal: money green") << clMoneyGreen << u"C0DCC0"_s;
    QTest::newRow("nominal: cream") << clCream << u"FFFBF0"_s;
    QTest::newRow("nominal: medium gray") << clMedGray << u"A0A0A4"_s;
    QTest::newRow("nominal: gray") << clGray << u"808080"_s;
    QTest::newRow("byte order: distinct components") << rgbColor(0x1E, 0x84, 0xB2) << u"1E84B2"_s;
    QTest::newRow("high byte ignored: clNone") << clNone << u"FFFFFF"_s;
    QTest::newRow("high byte ignored: clDefault") << clDefault << u"000000"_s;
}

void TestColors::htmlColor()
{
    QFETCH(TColor, color);
    QFETCH(QString, html);

    TJvRgbToHtml converter;
    converter.setRgbColor(color);
    QCOMPARE(converter.htmlText(), html);
    QCOMPARE(TJvRgbToHtml::toHtml(color), html);
}

void TestColors::freshConverter_reportsBlack()
{
    const TJvRgbToHtml converter;
    QCOMPARE(converter.rgbColor(), TColor(0));
    QCOMPARE(converter.htmlText(), u"000000"_s);
}

void TestColors::converter_keepsAssignedValue()
{
    TJvRgbToHtml converter;
    converter.setRgbColor(clNone);
    QCOMPARE(converter.rgbColor(), clNone);
    converter.setRgbColor(systemColor(15));
    QCOMPARE(converter.rgbColor(), systemColor(15));
    converter.setRgbColor(clSkyBlue);
    QCOMPARE(converter.htmlText(), u"A6CAF0"_s);
}

void TestColors::systemColor_resolvesThroughPalette()
{
    // A system colour converts to the colour its index stands for, never to its low bytes:
    // button face (15) is silver, window (5) white, highlight (13) navy.
    TJvRgbToHtml converter;
    converter.setRgbColor(systemColor(15));
    QCOMPARE(converter.htmlText(), u"C0C0C0"_s);
    converter.setRgbColor(systemColor(5));
    QCOMPARE(converter.htmlText(), u"FFFFFF"_s);
    converter.setRgbColor(systemColor(13));
    QCOMPARE(converter.htmlText(), u"000080"_s);
    QVERIFY(TJvRgbToHtml::toHtml(systemColor(13)) != TJvRgbToHtml::toHtml(13));
    // An index outside the table resolves to black rather than to garbage.
    converter.setRgbColor(systemColor(4000));
    QCOMPARE(converter.htmlText(), u"000000"_s);
}

void TestColors::standardColors_keepListOrderAndNames()
{
    QCOMPARE(standardColors.size(), std::size_t(20));
    QCOMPARE(standardColors.front().value, clBlack);
    QCOMPARE(QLatin1StringView(standardColors.front().name), "Black"_L1);
    QCOMPARE(standardColors[8].value, clSilver);
    QCOMPARE(standardColors[15].value, clWhite);
    QCOMPARE(QLatin1StringView(standardColors[16].name), "Money Green"_L1);
    QCOMPARE(standardColors.back().value, clMedGray);
    QCOMPARE(QLatin1StringView(standardColors.back().name), "Medium Gray"_L1);
    QCOMPARE(clLtGray, clSilver);
    QCOMPARE(clDkGray, clGray);
}

void TestColors::faderColor_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("nominal: default blue start") << u"1E84B2"_s << u"2000050"_s;
    QTest::newRow("edge: black") << u"000000"_s << u"0"_s;
    QTest::newRow("edge: white") << u"FFFFFF"_s << u"16777215"_s;
    QTest::newRow("lower-case digits") << u"ffffff"_s << u"16777215"_s;
    QTest::newRow("robustness: empty") << QString() << u"0"_s;
    QTest::newRow("robustness: not hex") << u"GHIJKL"_s << u"0"_s;
    QTest::newRow("robustness: prefix") << u"0x12"_s << u"0"_s;
    QTest::newRow("robustness: sign") << u"-1"_s << u"0"_s;
}

void TestColors::faderColor()
{
    QFETCH(QString, html);
    QFETCH(QString, decimal);
    QCOMPARE(faderColorFromHtml(html), decimal);
}

QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
