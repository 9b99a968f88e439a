// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerEffect.h"
#include "DesignChecks.h"
#include "ModernEffectScripts.h"
#include "ModernScrollbarCode.h"

#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

using BlinkerColors = std::array<TColor, 12>;

// The declarations let these types be columns of the data tables, filled with << and read back by
// QFETCH. The macro specialises a Qt template, so it has to stand at global scope, outside the
// unnamed namespaces.
Q_DECLARE_METATYPE(ScrollbarPartColors)
Q_DECLARE_METATYPE(ModernOptions)

namespace {

// A file that can't be opened, doesn't parse or has no "cases" array gives an empty array rather
// than an error. The _data functions therefore check the size before they add rows.
QJsonArray sharedCases(const QString &table)
{
    // QUENDREL_TEST_DATA has to be defined as a string literal, since it is joined to "/" while
    // compiling.
    QFile file(QStringLiteral(QUENDREL_TEST_DATA "/") + table);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(u"cases"_s).toArray();
}

QJsonArray derivedColourCases()
{
    return sharedCases(u"derived-colours.json"_s);
}

// Reads hexadecimal text without a '#', so "808080" gives 0x808080. Text that is missing or isn't
// hexadecimal gives 0, the same as black, and no error is reported.
WebRgb rgbText(const QJsonValue &value)
{
    return value.toString().toUInt(nullptr, 16);
}

// The value of one custom property in the :root rule of a style sheet, or -1.
qint64 rootValue(const QString &code, const QString &part)
{
    // The pattern takes exactly six digits in upper case, ended by ';' or '}'. The fixed
    // "--scrollbar-" before the part's name keeps "shadow" from matching "--scrollbar-darkshadow".
    const QRegularExpression pattern(u"--scrollbar-"_s + part + u":\\s*#([0-9A-F]{6})[;}]"_s);
    const QRegularExpressionMatch match = pattern.match(code);
    // A colour lies between 0 and 0xFFFFFF, so -1 equals none of them. The wider signed type keeps
    // that so: a missing property fails a comparison even where black is expected.
    return match.hasMatch() ? qint64(match.captured(1).toUInt(nullptr, 16)) : -1;
}

// Fills a Blinker's twelve colour fields: the given colours first, silver in the rest. The values
// are TColor, with red in the low byte, so clRed is 0x0000FF here and FF0000 in the written code.
// At most twelve may be given, as the array's index isn't checked.
std::array<TColor, 12> blinkerColors(std::initializer_list<TColor> first)
{
    std::array<TColor, 12> colors;
    colors.fill(clSilver);
    std::size_t i = 0;
    for (TColor color : first)
        colors[i++] = color;
    return colors;
}

} // namespace

// Qt Test pairs each test with its table by name: a slot x takes its rows from x_data, so both
// have to be renamed together. A failed QVERIFY or QCOMPARE returns from the running function, and
// the checks after it are not made for that row.
class tst_ModernCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derivedColors_matchTheSharedTable_data();
    void derivedColors_matchTheSharedTable();
    void cssModes_writeThePartColours_data();
    void cssModes_writeThePartColours();
    void cssModes_separateTheEngines();
    void scripts_areModernAndSelfContained_data();
    void scripts_areModernAndSelfContained();
    void fader_writesNothingWhereTheClassicCodeIsMissing_data();
    void fader_writesNothingWhereTheClassicCodeIsMissing();
    void fader_startsWithItsFirstColour();
    void blinker_readsItsFieldsAsTheClassicPageDoes_data();
    void blinker_readsItsFieldsAsTheClassicPageDoes();
    void blinker_writesNothingBelowTwoColours();
    void contrastAndFlash_followWcag();
    void flashRule_matchesTheSharedTable_data();
    void flashRule_matchesTheSharedTable();
    void designChecks_warnBelowThreeToOne_data();
    void designChecks_warnBelowThreeToOne();
    void designChecks_warnOfFlashes();
    void designChecks_flashesOverTheWholeRun_data();
    void designChecks_flashesOverTheWholeRun();
    void designChecks_contrastOfEveryColourShown_data();
    void designChecks_contrastOfEveryColourShown();
    void effects_scriptOnlyWhereTheColourChanges_data();
    void effects_scriptOnlyWhereTheColourChanges();
    void effects_ruleOnTheBarPartsOfTheScope_data();
    void effects_ruleOnTheBarPartsOfTheScope();
    void classicLook_layersOnTheParts();
};

void tst_ModernCode::derivedColors_matchTheSharedTable_data()
{
    QTest::addColumn<QJsonObject>("row");
    const QJsonArray cases = derivedColourCases();
    // An unreadable table would leave no rows, and the comparison would then run on nothing. The
    // check turns that into a failure.
    QVERIFY2(cases.size() >= 6, "the shared table tests/data/derived-colours.json is missing");
    for (const QJsonValue &value : cases) {
        const QJsonObject row = value.toObject();
        QTest::addRow("base %s", qPrintable(row.value(u"base"_s).toString())) << row;
    }
}

void tst_ModernCode::derivedColors_matchTheSharedTable()
{
    QFETCH(QJsonObject, row);
    const WebRgb base = rgbText(row.value(u"base"_s));
    const ScrollbarPartColors derived = ScrollbarColours::derivedColors(base);
    // Drops the '#' so that the text compares with the table's. The comparison is textual: the
    // table has to use the same letter case and the same six digits as hexText().
    const auto text = [](WebRgb rgb) { return ScrollbarColours::hexText(rgb).mid(1); };
    QCOMPARE(text(derived.face), row.value(u"base"_s).toString());
    QCOMPARE(text(derived.light3d), row.value(u"3dlight"_s).toString());
    QCOMPARE(text(derived.highlight), row.value(u"highlight"_s).toString());
    QCOMPARE(text(derived.shadow), row.value(u"shadow"_s).toString());
    QCOMPARE(text(derived.darkShadow), row.value(u"darkshadow"_s).toString());
    QCOMPARE(text(derived.arrow), row.value(u"arrow"_s).toString());
    // The derivation leaves the track unset, and trackTone() then answers with the tone of the
    // checker. For gray, face 808080 and highlight DFDFDF give B0B0B0, about halfway (128 and 223,
    // mean 175.5).
    QVERIFY(!derived.track);
    QCOMPARE(text(derived.trackTone()), row.value(u"checker"_s).toString());
}

void tst_ModernCode::cssModes_writeThePartColours_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<ScrollbarPartColors>("expected");

    // The expected values can be worked out by hand. From 0x80 = 128, 3dlight is a quarter of the
    // way to 255 (160 = A0) and highlight three quarters (223 = DF); shadow is 0.6 of the face (77
    // = 4D) and dark shadow a quarter (32 = 20).
    QTest::newRow("standard 3D: page default gray")
        << ModernScrollbarCode::standard3D(clGray)
        << ScrollbarPartColors { 0x808080, 0xA0A0A0, 0xDFDFDF, 0x4D4D4D, 0x202020, 0x000000, {} };
    QTest::newRow("standard 3D: black gets a white arrow")
        << ModernScrollbarCode::standard3D(clBlack)
        << ScrollbarPartColors { 0x000000, 0x404040, 0xBFBFBF, 0x000000, 0x000000, 0xFFFFFF, {} };
    // In the VCL clNone is 0x1FFFFFFF and clDefault is 0x20000000. Their low 24 bits are FFFFFF
    // and 000000, which gives the white and the black expected in this row and the next.
    QTest::newRow("robustness: clNone converts as the classic code does (white)")
        << ModernScrollbarCode::standard3D(clNone) << ScrollbarColours::derivedColors(0xFFFFFF);
    QTest::newRow("robustness: clDefault converts as the classic code does (black)")
        << ModernScrollbarCode::standard3D(clDefault) << ScrollbarColours::derivedColors(0x000000);
    // The first colour goes to the face, the 3dlight and the dark shadow alike, and the second is
    // the track. The border between them is carried by highlight and shadow, both from the third
    // colour.
    QTest::newRow("flat style: page defaults")
        << ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite)
        << ScrollbarPartColors { 0xFF0000, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0xFFFFFF,
               0xC0C0C0 };
    // The arguments run face, track, 3dlight, arrow, highlight, shadow, dark shadow, which is not
    // the order of the struct's values. All seven colours differ, so two swapped arguments would
    // show up here.
    QTest::newRow("advanced 3D: page defaults")
        << ModernScrollbarCode::advanced3D(
               clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen)
        << ScrollbarPartColors { 0xC0C0C0, 0x000000, 0xC0DCC0, 0x00FFFF, 0x008000, 0xFF0000,
               0x808080 };
    // The expected face is asked of rgbOf() and not written as a number, since the palette decides
    // what it is.
    QTest::newRow("advanced 3D: a system colour is the palette's colour")
        << ModernScrollbarCode::advanced3D(
               systemColor(15), clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen)
        << ScrollbarPartColors { ScrollbarColours::rgbOf(systemColor(15)), 0x000000, 0xC0DCC0,
               0x00FFFF, 0x008000, 0xFF0000, 0x808080 };
}

void tst_ModernCode::cssModes_writeThePartColours()
{
    QFETCH(QString, code);
    QFETCH(ScrollbarPartColors, expected);
    QCOMPARE(rootValue(code, u"face"_s), qint64(expected.face));
    QCOMPARE(rootValue(code, u"3dlight"_s), qint64(expected.light3d));
    QCOMPARE(rootValue(code, u"highlight"_s), qint64(expected.highlight));
    QCOMPARE(rootValue(code, u"shadow"_s), qint64(expected.shadow));
    QCOMPARE(rootValue(code, u"darkshadow"_s), qint64(expected.darkShadow));
    QCOMPARE(rootValue(code, u"arrow"_s), qint64(expected.arrow));
    QCOMPARE(rootValue(code, u"track"_s), qint64(expected.trackTone()));
    // A set track colour fills the track; without one, the checker of face and highlight.
    QCOMPARE(code.contains(u"repeating-conic-gradient"_s), !expected.track.has_value());
    // Every colour is written #RRGGBB.
    static const QRegularExpression colour(u"#[0-9A-Fa-f]+\\b"_s);
    // Seven characters are the '#' and six digits. The pattern takes digits of either case and any
    // number, so that a short or overlong colour is found and reported and not passed over.
    for (const QRegularExpressionMatch &match : colour.globalMatch(code))
        QVERIFY2(match.capturedLength() == 7, qPrintable(match.captured()));
}

void tst_ModernCode::cssModes_separateTheEngines()
{
    ModernOptions pageOnly;
    pageOnly.scope = ModernOptions::Scope::PageOnly;
    const QString code = ModernScrollbarCode::standard3D(clGray, pageOnly);
    // The page's own bar in standards and quirks mode, through html and body.
    QVERIFY(code.contains(u":is(html,body)::-webkit-scrollbar-thumb"_s));
    // The closing brace in the searched text makes sure that this selector ends the list and opens
    // a rule of its own.
    QVERIFY(code.contains(u":is(html,body)::-webkit-scrollbar-button:vertical:start{"_s));
    // scrollbar-color only where the thumb pseudo-element is unknown (Firefox); in Chromium it
    // would switch the rules above off.
    const qsizetype guard = code.indexOf(u"@supports not selector(::-webkit-scrollbar-thumb)"_s);
    // indexOf() gives -1 when the guard is missing. Without this check the position test below
    // would then pass for a scrollbar-color anywhere in the sheet.
    QVERIFY(guard > 0);
    QCOMPARE(code.count(u"scrollbar-color:var"_s), 1);
    // indexOf() finds the first declaration, so if that one lies behind the guard, the later ones
    // do too.
    QVERIFY(code.indexOf(u"scrollbar-color:"_s) > guard);
    QVERIFY(code.startsWith(u"<style>\r\n"_s));
    QVERIFY(code.endsWith(u"</style>\r\n"_s));
    // A cheap check that each block is closed, the nested @supports block included. An unclosed
    // block would take in the rules after it.
    QCOMPARE(code.count(u'{'), code.count(u'}'));
}

void tst_ModernCode::scripts_areModernAndSelfContained_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("fader: Default Blue")
        << ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s);
    // The count of 2 limits the effect to red and blue; the ten silver fields behind them play no
    // part.
    QTest::newRow("blinker: two colours")
        << ModernScrollbarCode::blinker(u"2"_s, u"255"_s, blinkerColors({ clRed, clBlue }));
}

void tst_ModernCode::scripts_areModernAndSelfContained()
{
    QFETCH(QString, code);
    QVERIFY(code.contains(u"<style>"_s));
    QVERIFY(code.contains(u"<script>\r\n// Scroll-bar effect."_s));
    QVERIFY(code.contains(u"\r\n(function () {\r\n"_s));
    // The page's own pause switch, told at the top of the script.
    QVERIFY(code.contains(u"data-scrollbar-effect=\"paused\""_s));
    QVERIFY(code.indexOf(u"data-scrollbar-effect"_s) < code.indexOf(u"(function () {"_s));
    QVERIFY(code.endsWith(u"})();\r\n</script>\r\n"_s));
    // The next four checks keep out old forms: the document.all collection, a timer given its code
    // as a string, an inline load handler and the language attribute of the script tag.
    QVERIFY(!code.contains(u"document.all"_s));
    QVERIFY(!code.contains(u"setTimeout('"_s));
    QVERIFY(!code.contains(u"onload="_s));
    QVERIFY(!code.contains(u"language="_s));
    QVERIFY(code.contains(u"prefers-reduced-motion: reduce"_s));
    // The script has to name this event so that it can wait for the document when it runs while
    // the page is still being parsed.
    QVERIFY(code.contains(u"DOMContentLoaded"_s));
    // The derivation is the preview layer's own unit, not a copy.
    QVERIFY(code.contains(ModernEffectScripts::unit(u"layer/derive-colours"_s)));
    // Any text contains the empty string, so the check above would pass if the unit came back
    // empty. This one gives it its meaning.
    QVERIFY(!ModernEffectScripts::unit(u"layer/derive-colours"_s).isEmpty());
}

void tst_ModernCode::fader_writesNothingWhereTheClassicCodeIsMissing_data()
{
    // Each row spoils one field and leaves the other three usable, so a failing row points at the
    // field that was let through.
    QTest::addColumn<QStringList>("fields"); // delay, start, range, step
    QTest::newRow("robustness: empty delay") << QStringList { u""_s, u"1"_s, u"2"_s, u"3"_s };
    QTest::newRow("robustness: empty start") << QStringList { u"1"_s, u""_s, u"2"_s, u"3"_s };
    QTest::newRow("robustness: empty range") << QStringList { u"1"_s, u"1"_s, u""_s, u"3"_s };
    QTest::newRow("robustness: empty step") << QStringList { u"1"_s, u"1"_s, u"2"_s, u""_s };
    QTest::newRow("robustness: not a number") << QStringList { u"1"_s, u"x"_s, u"2"_s, u"3"_s };
    QTest::newRow("robustness: negative") << QStringList { u"-1"_s, u"1"_s, u"2"_s, u"3"_s };
}

void tst_ModernCode::fader_writesNothingWhereTheClassicCodeIsMissing()
{
    QFETCH(QStringList, fields);
    // One unusable field is enough for no code at all. An emptied Blinker field is treated
    // differently: it falls back to a count of 2 or an interval of 1.
    QVERIFY(ModernScrollbarCode::fader(fields[0], fields[1], fields[2], fields[3]).isEmpty());
}

void tst_ModernCode::fader_startsWithItsFirstColour()
{
    // 2000050 is 0x1E84B2; a start past white keeps its low 24 bits, as the classic number does.
    QString code = ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s);
    // The Fader's start is a plain number with red in its high byte, unlike the TColor values of
    // the Blinker, so no bytes are swapped on the way to the style sheet.
    QCOMPARE(rootValue(code, u"face"_s), qint64(0x1E84B2));
    QVERIFY(code.contains(u"const start = 2000050, range = 70, step = 1, delay = 13;"_s));
    code = ModernScrollbarCode::fader(u"0"_s, u"99999999"_s, u"0"_s, u"0"_s);
    // 99999999 less five times 16777216 is 16113919, which is F5E0FF. The zeros in the other three
    // fields are valid values, not missing ones.
    QCOMPARE(rootValue(code, u"face"_s), qint64(99999999 % 0x1000000));
}

void tst_ModernCode::blinker_readsItsFieldsAsTheClassicPageDoes_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<BlinkerColors>("colors");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("expectedColours");
    QTest::addColumn<int>("expectedInterval");

    const auto silver = blinkerColors({});
    const auto silverAndGray = blinkerColors({ clSilver, 0xB0B0B0 });
    // Count and interval come back as entered here: equal colours can't flash, so the limit on the
    // interval doesn't apply.
    QTest::newRow("nominal: defaults, silver only: no flash")
        << u"2"_s << u"255"_s << silver << 2 << 2 << 255;
    // Black and white flash at each change. Three flashes a second means 1000 / 3 = 333.3 ms
    // between them, rounded up to 334 so that the limit is kept.
    QTest::newRow("black and white at 100 ms flash: raised to a third of a second")
        << u"2"_s << u"100"_s << blinkerColors({ clBlack, clWhite }) << 2 << 2 << 334;
    QTest::newRow("black and white at 500 ms stay")
        << u"2"_s << u"500"_s << blinkerColors({ clBlack, clWhite }) << 2 << 2 << 500;
    QTest::newRow("close colours at 1 ms are no flash")
        << u"2"_s << u"1"_s << blinkerColors({ clSilver, 0xC8C8C8 }) << 2 << 2 << 1;
    QTest::newRow("the pair from the last colour back to the first counts")
        << u"3"_s << u"50"_s << blinkerColors({ clBlack, 0x101010, clWhite }) << 3 << 3 << 334;
    QTest::newRow("robustness: emptied count counts as 2")
        << u""_s << u"255"_s << silverAndGray << 2 << 2 << 255;
    // The count itself stays 40, while the list of colours ends at the twelve fields there are.
    // The other 28 ticks change nothing but still take their time in the round.
    QTest::newRow("robustness: count past twelve: twelve colours, more idle ticks")
        << u"40"_s << u"255"_s << silverAndGray << 40 << 12 << 255;
    // The colours are close on purpose. With a pair that flashes, the interval would be raised to
    // 334 and the minimum of 1 couldn't be seen.
    QTest::newRow("robustness: empty interval is the minimum")
        << u"2"_s << u""_s << blinkerColors({ clSilver, 0xC8C8C8 }) << 2 << 2 << 1;
    QTest::newRow("robustness: interval past the maximum")
        << u"2"_s << u"5000000"_s << silverAndGray << 2 << 2 << 999999;
    // The luminances are about 0.21 and 0.18, closer than the 0.1 that a general flash needs. It
    // is the red rule that raises the interval here.
    QTest::newRow("red and a grey of its luminance at 100 ms: a red flash, raised")
        << u"2"_s << u"100"_s << blinkerColors({ clRed, 0x767676 }) << 2 << 2 << 334;
}

void tst_ModernCode::blinker_readsItsFieldsAsTheClassicPageDoes()
{
    QFETCH(QString, count);
    QFETCH(QString, interval);
    QFETCH(BlinkerColors, colors);
    QFETCH(int, expectedCount);
    QFETCH(int, expectedColours);
    QFETCH(int, expectedInterval);

    const auto settings = BlinkerSettings::read(count, interval, colors);
    // read() gives no settings for unusable fields, so this has to come before the optional is
    // dereferenced.
    QVERIFY(settings);
    QCOMPARE(settings->count, expectedCount);
    QCOMPARE(settings->colors.size(), expectedColours);
    QCOMPARE(settings->interval, expectedInterval);
    // The code is made from the same raw fields, so the writer is checked against what read() made
    // of them.
    const QString code = ModernScrollbarCode::blinker(count, interval, colors);
    // Colours that are all the same need no script; the style sheet shows them.
    QCOMPARE(code.contains(u"<script>"_s), settings->changesColour());
    // The script has to carry the interval after the limit was applied: for black and white at 100
    // ms the text is "const count = 2, interval = 334;".
    if (settings->changesColour()) {
        QVERIFY(code.contains(
            u"const count = %1, interval = %2;"_s.arg(expectedCount).arg(expectedInterval)));
    }
    // rgbOf() turns a TColor into web order, clRed's 0x0000FF into 0xFF0000. The face is the first
    // colour whether or not a script follows.
    QCOMPARE(rootValue(code, u"face"_s), qint64(ScrollbarColours::rgbOf(colors[0])));
}

void tst_ModernCode::blinker_writesNothingBelowTwoColours()
{
    // A count that is given but lies below 2 writes nothing, whereas an emptied count is read as
    // 2.
    QVERIFY(ModernScrollbarCode::blinker(u"1"_s, u"255"_s, blinkerColors({})).isEmpty());
    QVERIFY(ModernScrollbarCode::blinker(u"0"_s, u"255"_s, blinkerColors({})).isEmpty());
    QVERIFY(ModernScrollbarCode::blinker(u"-3"_s, u"255"_s, blinkerColors({})).isEmpty());
}

void tst_ModernCode::contrastAndFlash_followWcag()
{
    // The highest possible ratio is (1 + 0.05) / (0 + 0.05) = 21. Rounding to hundredths keeps the
    // comparison free of floating-point noise.
    QCOMPARE(qRound(ScrollbarColours::contrastRatio(0x000000, 0xFFFFFF) * 100), 2100);
    QCOMPARE(ScrollbarColours::contrastRatio(0x808080, 0x808080), 1.0);
    // Silver on gray, the classic default bar: about 2.2, below 3:1.
    QVERIFY(ScrollbarColours::contrastRatio(0xC0C0C0, 0x808080) < 3.0);
    QVERIFY(ScrollbarColours::flashes(0x000000, 0xFFFFFF));
    // The order of the two colours must not matter, since an effect passes through a pair in both
    // directions.
    QVERIFY(ScrollbarColours::flashes(0xFFFFFF, 0x000000));
    // The luminances are about 0.53 and 0.58, a step of 0.05 where 0.1 is needed. The pair below
    // differs by about 0.19, so there it is the 0.8 bound on the darker colour that rules out a
    // flash.
    QVERIFY(!ScrollbarColours::flashes(0xC0C0C0, 0xC8C8C8));
    // Both light: the darker is above 0.8, no flash however far apart.
    QVERIFY(!ScrollbarColours::flashes(0xFFFFFF, 0xE8E8E8));
}

void tst_ModernCode::flashRule_matchesTheSharedTable_data()
{
    QTest::addColumn<WebRgb>("from");
    QTest::addColumn<WebRgb>("to");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("red");
    const QJsonArray cases = sharedCases(u"flash-cases.json"_s);
    // As with the derived colours, a table that can't be read has to fail here and not pass for
    // want of rows.
    QVERIFY2(cases.size() >= 8, "the shared table tests/data/flash-cases.json is missing");
    for (const QJsonValue &value : cases) {
        const QJsonObject row = value.toObject();
        QTest::newRow(qPrintable(row.value(u"why"_s).toString()))
            << rgbText(row.value(u"from"_s)) << rgbText(row.value(u"to"_s))
            << row.value(u"general"_s).toBool() << row.value(u"red"_s).toBool();
    }
}

// The design checks and the exported scripts' flash limit (a JavaScript unit, run here by a
// script engine of its own) judge every row alike: the general rule, the red one, and a flash
// being either.
void tst_ModernCode::flashRule_matchesTheSharedTable()
{
    QFETCH(WebRgb, from);
    QFETCH(WebRgb, to);
    QFETCH(bool, general);
    QFETCH(bool, red);
    // The two rules are compared apart before the combined answer. A mistake in one of them could
    // otherwise hide behind the other, since either is enough for a flash.
    QCOMPARE(ScrollbarColours::generalFlash(from, to), general);
    QCOMPARE(ScrollbarColours::redFlash(from, to), red);
    QCOMPARE(ScrollbarColours::flashes(from, to), general || red);

    const QString unit = ModernEffectScripts::unit(u"modern/flash-limit"_s);
    QVERIFY(!unit.isEmpty());
    QJSEngine engine;
    // The function around the unit keeps its declarations local and allows the return. arg() binds
    // to the last literal alone, before the joining, so a percent sign in the unit's own text is
    // left as it is. The colours go in as decimal numbers.
    const QJSValue result = engine.evaluate(u"(function () {\n"_s + unit
        + u"\nreturn [generalFlash(%1, %2), redFlash(%1, %2), flashes(%1, %2)];\n})()"_s.arg(from)
              .arg(to));
    // After an exception the properties would be undefined and read as false, which would pass for
    // each row that expects no flash.
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.property(0).toBool(), general);
    QCOMPARE(result.property(1).toBool(), red);
    QCOMPARE(result.property(2).toBool(), general || red);
}

void tst_ModernCode::designChecks_warnBelowThreeToOne_data()
{
    QTest::addColumn<ScrollbarPartColors>("colors");
    QTest::addColumn<bool>("thumbWarning");
    QTest::addColumn<bool>("arrowWarning");
    // Gray's checker track (B0B0B0) is close to its face; its black arrow stands out.
    QTest::newRow("standard 3D gray: thumb")
        << ScrollbarColours::standard3DColors(clGray) << true << false;
    // Red on silver is about 2.2:1, under the limit of 3:1, while the white arrow on red reaches
    // about 4:1.
    QTest::newRow("flat style defaults: red on silver")
        << ScrollbarColours::flatStyleColors(clRed, clSilver, clWhite, clWhite) << true << false;
    QTest::newRow("black thumb on white track, white arrow on black")
        << ScrollbarColours::flatStyleColors(clBlack, clWhite, clGray, clWhite) << false << false;
    // The arrow has the face's own colour, the lowest ratio there is at 1:1, while the navy thumb
    // stands out well from the white track.
    QTest::newRow("arrow as the face")
        << ScrollbarColours::flatStyleColors(clNavy, clWhite, clGray, clNavy) << false << true;
}

void tst_ModernCode::designChecks_warnBelowThreeToOne()
{
    QFETCH(ScrollbarPartColors, colors);
    QFETCH(bool, thumbWarning);
    QFETCH(bool, arrowWarning);
    // The warnings are told apart by how they begin, so the wording after that can change freely.
    const QStringList warnings = DesignChecks::contrastWarnings(colors);
    const auto mentions = [&](const QString &what) {
        return std::any_of(warnings.begin(), warnings.end(),
            [&](const QString &warning) { return warning.startsWith(what); });
    };
    QCOMPARE(mentions(u"Thumb against track"_s), thumbWarning);
    QCOMPARE(mentions(u"Arrows against button face"_s), arrowWarning);
    // The total rules out a warning of some other kind, or the same one twice, which the two
    // checks above would not notice.
    QCOMPARE(warnings.size(), int(thumbWarning) + int(arrowWarning));
}

void tst_ModernCode::designChecks_warnOfFlashes()
{
    // read() has already raised the interval of a flashing pair by the time the settings reach the
    // check. The warning comes all the same, so it has to be decided by more than the interval in
    // the settings.
    const auto blinker = [](const QString &interval, BlinkerColors colors) {
        return DesignChecks::blinkerWarnings(*BlinkerSettings::read(u"2"_s, interval, colors));
    };
    QCOMPARE(blinker(u"100"_s, blinkerColors({ clBlack, clWhite })).size(), 1);
    QVERIFY(blinker(u"100"_s, blinkerColors({ clBlack, clWhite })).first().contains(u"2.3.1"_s));
    QVERIFY(blinker(u"500"_s, blinkerColors({ clBlack, clWhite })).isEmpty());
    QVERIFY(blinker(u"100"_s, blinkerColors({ clSilver, 0xC8C8C8 })).isEmpty());

    const auto fader = [](const char *delay, const char *start, const char *range,
                           const char *step) {
        // The fields have to be readable, because the result of read() is dereferenced without a
        // check. The callers below pass plain numbers.
        return DesignChecks::faderWarnings(*FaderSettings::read(QString::fromLatin1(delay),
            QString::fromLatin1(start), QString::fromLatin1(range), QString::fromLatin1(step)));
    };
    QVERIFY2(fader("13", "2000050", "70", "1").isEmpty(), "\"Default Blue\" fades gently");
    // One step of 16777215 leads from 000000 to FFFFFF, and the next would pass the range and
    // jumps back. So each change is a flash, 10 ms after the last.
    QCOMPARE(fader("10", "0", "16777215", "16777215").size(), 1); // black, white, black...
    QCOMPARE(fader("1", "0", "2", "1").size(), 0); // three near-black colours
    QVERIFY(DesignChecks::endlessMotionWarning().contains(u"2.2.2"_s));
}

namespace {

// The Fader's settings as its four fields (delay, start, range, step), or a Blinker's
// interval and colours (count 2 or more).
struct EffectCase
{
    // This list also tells the two kinds of case apart: it is empty for a Blinker and holds all
    // four fields for a Fader.
    QStringList fader;
    QString interval;
    // TColor values, twelve at most. The number of entries becomes the Blinker's count.
    QList<TColor> blinker;

    // Gives the part colours the effect goes through, in the form contrastWarnings() takes.
    QList<ScrollbarPartColors> designs() const
    {
        if (!fader.isEmpty()) {
            return ModernScrollbarCode::faderDesigns(
                *FaderSettings::read(fader[0], fader[1], fader[2], fader[3]));
        }
        return ModernScrollbarCode::blinkerDesigns(*settingsOfBlinker());
    }
    // Builds the fields as the page would hand them over: the count as text, and silver where no
    // colour was given. Fewer than two colours are no Blinker, so the callers that dereference the
    // result need two or more.
    std::optional<BlinkerSettings> settingsOfBlinker() const
    {
        std::array<TColor, 12> colors;
        colors.fill(clSilver);
        for (qsizetype i = 0; i < blinker.size(); ++i)
            colors[std::size_t(i)] = blinker[i];
        return BlinkerSettings::read(QString::number(blinker.size()), interval, colors);
    }
    QStringList flashWarnings() const
    {
        if (!fader.isEmpty()) {
            return DesignChecks::faderWarnings(
                *FaderSettings::read(fader[0], fader[1], fader[2], fader[3]));
        }
        return DesignChecks::blinkerWarnings(*settingsOfBlinker());
    }
};

// The numbers are 64 bits wide because some rounds below have ranges such as 2^45. They are turned
// into text since read() takes the contents of fields.
EffectCase faderCase(qint64 delay, qint64 start, qint64 range, qint64 step)
{
    return { { QString::number(delay), QString::number(start), QString::number(range),
                 QString::number(step) },
        {}, {} };
}

EffectCase blinkerCase(int interval, QList<TColor> colours)
{
    return { {}, QString::number(interval), colours };
}

} // namespace

// The macro needs the complete type and global scope, which is why the unnamed namespace ends
// before it.
Q_DECLARE_METATYPE(EffectCase)

void tst_ModernCode::designChecks_flashesOverTheWholeRun_data()
{
    // What decides a row is the shortest time between two flashes anywhere in the run, the jump
    // from the end of the range back to the start included. It warns when that is under a third of
    // a second.
    QTest::addColumn<EffectCase>("effect");
    QTest::addColumn<bool>("warns");
    // 0x00FFC0 = 65472: four light steps of 16, then 0x010000 (almost black) and on; the jump
    // back to the light start comes four steps before the next crossing.
    QTest::newRow("fader: crossing 00FFFF mid-round, 4 steps of 50 ms from the jump back")
        << faderCase(50, 65472, 144, 16) << true;
    // The shortest gap is still four steps, now 4 x 100 = 400 ms and no longer 4 x 50 = 200 ms.
    QTest::newRow("fader: the same every 100 ms: 400 ms apart")
        << faderCase(100, 65472, 144, 16) << false;
    // The 37 steps from the crossing to the jump back take 1850 ms, but the next crossing is still
    // four steps, 200 ms, after the jump. The short gap decides, not the average over the round.
    QTest::newRow("fader: a long round crossing once, 37 steps on")
        << faderCase(50, 65472, 640, 16) << true;
    // 0x767676 and 0xFF0000 (step 8948106) in turn: the same luminance, a red flash each time.
    QTest::newRow("fader: red and a grey of its luminance every 100 ms")
        << faderCase(100, 0x767676, 8948106, 8948106) << true;
    QTest::newRow("fader: red and grey every 400 ms")
        << faderCase(400, 0x767676, 8948106, 8948106) << false;
    QTest::newRow("fader: Default Blue") << faderCase(13, 2000050, 70, 1) << false;
    // The step is 2^24, which leaves the low 24 bits as they were: the number grows, and the
    // colour stays black.
    QTest::newRow("fader: a step that never moves the colour")
        << faderCase(1, 0, 0x3000000, 0x1000000) << false;
    // 0x00FFFF, 0x20FFFF, ... 0xE0FFFF and back in steps of 0x200000: eight colours, one
    // flash (0xE0FFFF to 0x00FFFF) in eight steps, over a round of 2^24 + 1 steps.
    QTest::newRow("fader: one flash in eight steps over a long round every 48 ms")
        << faderCase(48, 0x00FFFF, qint64(1) << 45, 0x200000) << false;
    // Eight steps of 40 ms are 320 ms, just under a third of a second; at 48 ms they are 384 ms.
    QTest::newRow("fader: one flash in eight steps over a long round every 40 ms")
        << faderCase(40, 0x00FFFF, qint64(1) << 45, 0x200000) << true;
    // The same rounds ending on 0xC0FFFF: the jump back flashes too, seven steps after the
    // round's last flash.
    QTest::newRow("fader: a long round whose jump back flashes, every 42 ms")
        << faderCase(42, 0x00FFFF, (qint64(1) << 45) + 0xC00000, 0x200000) << true;
    // Within the round the flashes are 8 x 42 = 336 ms apart, which is allowed. The jump back from
    // C0FFFF to 00FFFF comes seven steps after the last flash, at 294 ms, and that is what warns.
    // The eight added steps don't change this distance.
    QTest::newRow("fader: eight steps longer, every 42 ms")
        << faderCase(42, 0x00FFFF, (qint64(1) << 45) + 0x1C00000, 0x200000) << true;
    // At 48 ms the same seven steps take 336 ms, so even the jump back keeps the limit.
    QTest::newRow("fader: eight steps longer, every 48 ms")
        << faderCase(48, 0x00FFFF, (qint64(1) << 45) + 0x1C00000, 0x200000) << false;
    // Black and 0x800000 in turn for 2^25 + 1 steps.
    QTest::newRow("fader: black and dark red over a long round every 20 ms")
        << faderCase(20, 0, qint64(1) << 48, 0x800000) << true;
    QTest::newRow("blinker: red and a grey of its luminance every 100 ms")
        << blinkerCase(100, { clRed, 0x767676 }) << true;
    // The luminances, about 0.21 and 0.28, are too close for a general flash, so this row depends
    // on the red rule.
    QTest::newRow("blinker: red and fuchsia every 100 ms")
        << blinkerCase(100, { clRed, clFuchsia }) << true;
    // As a TColor, 0x3030FF is the web colour FF3030, a slightly paler red.
    QTest::newRow("blinker: two close reds every 100 ms")
        << blinkerCase(100, { clRed, 0x3030FF }) << false;
    QTest::newRow("blinker: red and grey every 400 ms")
        << blinkerCase(400, { clRed, 0x767676 }) << false;
}

void tst_ModernCode::designChecks_flashesOverTheWholeRun()
{
    QFETCH(EffectCase, effect);
    QFETCH(bool, warns);
    const QStringList warnings = effect.flashWarnings();
    QCOMPARE(warnings.size(), int(warns));
    if (warns)
        QVERIFY(warnings.first().contains(u"2.3.1"_s));
    // The modern Blinker runs such colours at a third of a second.
    if (effect.fader.isEmpty()) {
        // A Blinker's warning and its raised interval have to agree: a design that is warned of is
        // also slowed down, and one that isn't keeps the interval entered.
        const auto settings = effect.settingsOfBlinker();
        QCOMPARE(settings->intervalRaised, warns);
    }
}

void tst_ModernCode::designChecks_contrastOfEveryColourShown_data()
{
    QTest::addColumn<EffectCase>("effect");
    QTest::addColumn<QStringList>("warningStarts");
    const QString thumb = u"Thumb against track: contrast %1 at its lowest"_s;
    // The ratio is the lowest over all colours shown, found for thumb and arrows separately. In
    // the last row the arrows' 2.4 is blue's, while the thumb falls to 1.5, below blue's 1.8, so
    // that low comes from one of the purples.
    const QString arrows = u"Arrows against button face: contrast %1 at its lowest"_s;
    // Black's checker track is grey enough (3.3:1); white's is white.
    QTest::newRow("blinker: black, then white: the white step loses its thumb")
        << blinkerCase(500, { clBlack, clWhite }) << QStringList { thumb.arg(u"1.0:1"_s) };
    // Blue's derived arrow is black, at 2.4:1, and its checker track close to it.
    const QStringList blue { thumb.arg(u"1.8:1"_s), arrows.arg(u"2.4:1"_s) };
    QTest::newRow("blinker: black, then blue: the blue step loses thumb and arrows")
        << blinkerCase(500, { clBlack, clBlue }) << blue;
    // Eleven black entries bring no warning by themselves. If the check stopped before the last
    // field, the list would be empty.
    QTest::newRow("blinker: the twelfth colour counts too") << blinkerCase(500,
        { clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack,
            clBlack, clBlue }) << blue;
    QTest::newRow("blinker: black only")
        << blinkerCase(500, { clBlack, clBlack }) << QStringList {};
    // With a range of 0 the first step of 5 already passes the end, so black is the one colour
    // shown.
    QTest::newRow("fader: black alone") << faderCase(20, 0, 0, 5) << QStringList {};
    // 0x000000 to 0x0000FF in steps of 5: the worst colours come last.
    QTest::newRow("fader: black to blue, the worst at the end of the range")
        << faderCase(20, 0, 255, 5) << blue;
    QTest::newRow("fader: black to a dark blue")
        << faderCase(20, 0, 100, 5) << QStringList { thumb.arg(u"2.2:1"_s) };
    // 0x0000FF, 0x4000FF, 0x8000FF and 0xC000FF in turn for 65536 steps.
    QTest::newRow("fader: blue and three purples over a long round")
        << faderCase(20, 255, qint64(65535) << 22, 0x400000)
        << QStringList { thumb.arg(u"1.5:1"_s), arrows.arg(u"2.4:1"_s) };
}

void tst_ModernCode::designChecks_contrastOfEveryColourShown()
{
    QFETCH(EffectCase, effect);
    QFETCH(QStringList, warningStarts);
    const QStringList warnings = DesignChecks::contrastWarnings(effect.designs());
    // The sizes are compared first because the loop below indexes both lists. On a failure the
    // message shows the warnings that did come.
    QVERIFY2(warnings.size() == warningStarts.size(), qPrintable(warnings.join(u" | "_s)));
    for (qsizetype i = 0; i < warnings.size(); ++i)
        QVERIFY2(warnings[i].startsWith(warningStarts[i]), qPrintable(warnings[i]));
}

void tst_ModernCode::effects_scriptOnlyWhereTheColourChanges_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("script");
    QTest::newRow("fader: all fields 0")
        << ModernScrollbarCode::fader(u"0"_s, u"0"_s, u"0"_s, u"0"_s) << false;
    // From 100 a step of 6 passes the end at 105, so the start is the one colour shown. With a
    // range of 6, further down, 106 is still reached and there are two colours to change between.
    QTest::newRow("fader: a step past the range")
        << ModernScrollbarCode::fader(u"10"_s, u"100"_s, u"5"_s, u"6"_s) << false;
    QTest::newRow("fader: a step of whole colour rounds")
        << ModernScrollbarCode::fader(u"10"_s, u"100"_s, u"50000000"_s, u"16777216"_s) << false;
    QTest::newRow("fader: step equal to the range")
        << ModernScrollbarCode::fader(u"10"_s, u"100"_s, u"6"_s, u"6"_s) << true;
    QTest::newRow("blinker: one colour twice")
        << ModernScrollbarCode::blinker(u"2"_s, u"100"_s, blinkerColors({ clRed, clRed })) << false;
    // The first two colours are equal, so comparing neighbours at the start of the list would not
    // be enough to find the change.
    QTest::newRow("blinker: a different third colour")
        << ModernScrollbarCode::blinker(u"3"_s, u"100"_s, blinkerColors({ clRed, clRed, clBlue }))
        << true;
}

void tst_ModernCode::effects_scriptOnlyWhereTheColourChanges()
{
    QFETCH(QString, code);
    QFETCH(bool, script);
    // The style sheet shows the first colour either way.
    QVERIFY(code.startsWith(u"<style>\r\n"_s));
    QCOMPARE(code.contains(u"<script>"_s), script);
    // Without a script there must be no timer left over in the output either.
    QCOMPARE(code.contains(u"setTimeout"_s), script);
}

void tst_ModernCode::effects_ruleOnTheBarPartsOfTheScope_data()
{
    QTest::addColumn<ModernOptions>("options");
    QTest::addColumn<QString>("barParts");
    QTest::addColumn<QString>("firefoxBars");
    ModernOptions every;
    ModernOptions page;
    page.scope = ModernOptions::Scope::PageOnly;
    ModernOptions selector;
    selector.scope = ModernOptions::Scope::Selector;
    selector.selector = u"pre, [data-x='y']"_s;
    ModernOptions flat;
    flat.look = ModernOptions::Look::Flat;
    // Builds the expected selector list letter for letter: the same order of parts and commas
    // without spaces. The empty name stands for the bar itself, and the subject is repeated before
    // each part because a pseudo-element belongs to one selector.
    const auto parts = [](const QString &subject, bool classic = true) {
        QStringList list;
        for (const char *part : { "", "-thumb", "-button", "-track", "-corner" }) {
            if (classic || (qstrcmp(part, "-button") != 0 && qstrcmp(part, "-track") != 0))
                list << subject + u"::-webkit-scrollbar"_s + QLatin1StringView(part);
        }
        return list.join(u',');
    };
    QTest::newRow("nominal: every scroller") << every << parts(QString()) << u"*"_s;
    // A rule for the buttons would give the flat bar buttons.
    QTest::newRow("the flat look: no buttons, no track")
        << flat << parts(QString(), false) << u"*"_s;
    QTest::newRow("the page only") << page << parts(u":is(html,body)"_s) << u":root"_s;
    // The selector goes into a JavaScript string in single quotes, so its own quotes have to
    // arrive with a backslash. The :is() holds the comma list together; without it the
    // pseudo-element would attach to the last entry alone.
    QTest::newRow("a selector with quotes")
        << selector << parts(u":is(pre, [data-x=\\'y\\'])"_s) << u":is(pre, [data-x=\\'y\\'])"_s;
}

// The script's own rule names the scope's bar parts, never the root element, whose custom
// properties every element of the page would inherit.
void tst_ModernCode::effects_ruleOnTheBarPartsOfTheScope()
{
    QFETCH(ModernOptions, options);
    QFETCH(QString, barParts);
    QFETCH(QString, firefoxBars);
    // Both effects are run with the same options, so a scope that one of them ignores is noticed.
    for (const QString &code :
        { ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s, options),
            ModernScrollbarCode::blinker(
                u"2"_s, u"255"_s, blinkerColors({ clRed, clBlue }), options) }) {
        QVERIFY2(
            code.contains(u"    const barParts = '%1';\r\n"_s.arg(barParts)), qPrintable(code));
        QVERIFY(code.contains(
            u"    const firefoxBars = '%1', firefoxTrack = 'track';\r\n"_s.arg(firefoxBars)));
        QVERIFY(code.contains(u"adoptedStyleSheets"_s));
        QVERIFY(!code.contains(u"documentElement.style"_s));
        QVERIFY(code.contains(u"visibilitychange"_s));
        // The script as JavaScript parses.
        const QString script = ModernScrollbarCode::files(code).script;
        QJSEngine engine;
        // The script is wrapped in a function that is not called, so it is parsed and nothing in
        // it runs. This engine has no document or window, and running the script would fail for
        // that reason alone.
        const QJSValue parsed = engine.evaluate(u"(function () { return; "_s + script + u"})"_s);
        QVERIFY2(!parsed.isError(), qPrintable(parsed.toString()));
    }
}

// The layers the classic look repeats (--sb*) are worked out on the thumb and the buttons, so
// that they take part colours set on the parts; the root element carries the colours alone.
void tst_ModernCode::classicLook_layersOnTheParts()
{
    const QString css = ModernScrollbarCode::files(ModernScrollbarCode::standard3D(clGray)).css;
    // The first closing brace ends the :root rule, since the sheet has to begin with that rule.
    // The text up to it is all that the root element is given there.
    const qsizetype rootEnd = css.indexOf(u'}');
    QVERIFY(css.startsWith(u":root{"_s));
    QVERIFY(!css.left(rootEnd).contains(u"--sb"_s));
    static const QRegularExpression parts(
        u"^::-webkit-scrollbar-thumb,::-webkit-scrollbar-button\\{--sbd:[^}]*--sbr:[^}]*--sbp:"_s,
        QRegularExpression::MultilineOption);
    // The rule has to begin a line, so no scope stands before its selectors. As the pattern can't
    // pass a closing brace, the three properties have to be in this one rule, in this order.
    QVERIFY2(parts.match(css).hasMatch(), qPrintable(css));
}

// The tests work on text and numbers, so they run with a core application and need no display.
QTEST_GUILESS_MAIN(tst_ModernCode)
#include "tst_moderncode.moc"
