// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "FaderEffect.h"
#include "FakePages.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"

#include <array>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using FlatColors = std::array<TColor, 4>; // color, trackbar, border, arrow
// face, trackbar, 3D-light, arrow, highlight, shadow, 3D-shadow
using AdvancedColors = std::array<TColor, 7>;

namespace {

QString cssHead(const QStringList &properties)
{
    QString text = u"<head>\r\n   <style>\r\n       BODY {\r\n"_s;
    for (const QString &property : properties)
        text += u"              "_s + property + u"\r\n"_s;
    return text + u"            }\r\n    </style>\r\n</head>\r\n"_s;
}

QString blinkerHead(const QString &count, const QStringList &colors, const QString &interval)
{
    QString text
        = u" <head>\r\n"
          u"<script language=\"JavaScript\">var i = 0;function blinker(){   if (document.all){i++;\r\n"_s;
    text += u"if (i>"_s + count + u") i=0; if (i==1) document.body.style.scrollbarBaseColor = \""_s
        + colors.at(0) + u"\";\r\n"_s;
    for (int k = 2; k <= 12; ++k)
        text += u"if (i==%1) document.body.style.scrollbarBaseColor = \"%2\";\r\n"_s.arg(k).arg(
            colors.at(k - 1));
    text += u"timer=setTimeout('blinker()', "_s + interval + u");\r\n"_s;
    return text + u" } }</script>\r\n</head>\r\n"_s;
}

} // namespace

class TestGenerators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void standard3D_data();
    void standard3D();
    void flatStyle_data();
    void flatStyle();
    void advanced3D_data();
    void advanced3D();
    void cssModes_clearTheBodyAttributeAndKeepBody();
    void cssModes_mirrorEveryInputIntoItsSquare();
    void cssModes_sameInputsSameHead();

    void fader_defaultBluePreset();
    void fader_initialZeros();
    void fader_emptyFieldStopsAfterClearingTheBodyAttribute_data();
    void fader_emptyFieldStopsAfterClearingTheBodyAttribute();
    void fader_fieldTextsGoInAsTyped();
    void fader_presetsSetFourFieldsInOrder_data();
    void fader_presetsSetFourFieldsInOrder();
    void fader_pickStartColor_data();
    void fader_pickStartColor();
    void fader_toggleManualSettingsFlipsEachControl();

    void blinker_initialValues();
    void blinker_colorsAndCount();
    void blinker_lowCountStopsAfterClearingTheBodyAttribute_data();
    void blinker_lowCountStopsAfterClearingTheBodyAttribute();
    void blinker_emptyCountCountsAsTwo();
    void blinker_countChangedSetsSlotVisibility_data();
    void blinker_countChangedSetsSlotVisibility();
    void blinker_hiddenSlotsKeepTheirColors();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<StyleDocument> m_document;
};

void TestGenerators::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_document = std::make_unique<StyleDocument>(m_folder->path());
}

void TestGenerators::cleanup()
{
    m_document.reset();
    m_folder.reset();
}

void TestGenerators::standard3D_data()
{
    QTest::addColumn<TColor>("overall");
    QTest::addColumn<QString>("html");

    QTest::newRow("nominal: page default gray") << clGray << u"808080"_s;
    QTest::newRow("sky blue, byte order") << clSkyBlue << u"A6CAF0"_s;
    QTest::newRow("system colour: button face") << systemColor(15) << u"C0C0C0"_s;
}

void TestGenerators::standard3D()
{
    QFETCH(TColor, overall);
    QFETCH(QString, html);
    ColorValueInput input(overall);

    ScrollbarCssStyles::standard3DGenerate(*m_document, input);

    QCOMPARE(m_document->head().text(), cssHead({ u"scrollbar-base-color:"_s + html + u';' }));
    QCOMPARE(m_document->head().lines().size(), 7);
}

void TestGenerators::flatStyle_data()
{
    QTest::addColumn<FlatColors>("inputs"); // color, trackbar, border, arrow
    QTest::addColumn<QStringList>("properties");

    QTest::newRow("nominal: page defaults")
        << FlatColors { clRed, clSilver, clWhite, clWhite }
        << QStringList { u"scrollbar-arrow-color:FFFFFF;"_s, u"scrollbar-3dlight-color:FF0000;"_s,
               u"scrollbar-face-color:FF0000;"_s, u"scrollbar-darkshadow-color:FF0000;"_s,
               u"scrollbar-track-color:C0C0C0;"_s, u"scrollbar-highlight-color:FFFFFF;"_s,
               u"scrollbar-shadow-color:FFFFFF;"_s };
    QTest::newRow("four distinct colours")
        << FlatColors { clNavy, clCream, clMaroon, clLime }
        << QStringList { u"scrollbar-arrow-color:00FF00;"_s, u"scrollbar-3dlight-color:000080;"_s,
               u"scrollbar-face-color:000080;"_s, u"scrollbar-darkshadow-color:000080;"_s,
               u"scrollbar-track-color:FFFBF0;"_s, u"scrollbar-highlight-color:800000;"_s,
               u"scrollbar-shadow-color:800000;"_s };
}

void TestGenerators::flatStyle()
{
    QFETCH(FlatColors, inputs);
    QFETCH(QStringList, properties);
    ColorValueInput color(inputs[0]), trackbar(inputs[1]), border(inputs[2]), arrow(inputs[3]);

    ScrollbarCssStyles::flatStyleGenerate(*m_document, { color, trackbar, border, arrow });

    QCOMPARE(m_document->head().text(), cssHead(properties));
    QCOMPARE(m_document->head().lines().size(), 13);
}

void TestGenerators::advanced3D_data()
{
    // face, trackbar, 3D-light, arrow, highlight, shadow, 3D-shadow
    QTest::addColumn<AdvancedColors>("inputs");
    QTest::addColumn<QStringList>("properties");

    QTest::newRow("nominal: page defaults")
        << AdvancedColors { clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen }
        << QStringList { u"scrollbar-face-color:C0C0C0;"_s, u"scrollbar-track-color:808080;"_s,
               u"scrollbar-3dlight-color:000000;"_s, u"scrollbar-arrow-color:FF0000;"_s,
               u"scrollbar-highlight-color:C0DCC0;"_s, u"scrollbar-shadow-color:00FFFF;"_s,
               u"scrollbar-darkshadow-color:008000;"_s };
    QTest::newRow("each input to its own line")
        << AdvancedColors { rgbColor(1, 2, 3), rgbColor(4, 5, 6), rgbColor(7, 8, 9),
               rgbColor(10, 11, 12), rgbColor(13, 14, 15), rgbColor(16, 17, 18),
               rgbColor(19, 20, 21) }
        << QStringList { u"scrollbar-face-color:010203;"_s, u"scrollbar-track-color:040506;"_s,
               u"scrollbar-3dlight-color:070809;"_s, u"scrollbar-arrow-color:0A0B0C;"_s,
               u"scrollbar-highlight-color:0D0E0F;"_s, u"scrollbar-shadow-color:101112;"_s,
               u"scrollbar-darkshadow-color:131415;"_s };
}

void TestGenerators::advanced3D()
{
    QFETCH(AdvancedColors, inputs);
    QFETCH(QStringList, properties);
    std::array<ColorValueInput, 7> in;
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = ColorValueInput(inputs[i]);

    ScrollbarCssStyles::advanced3DGenerate(
        *m_document, { in[0], in[1], in[2], in[3], in[4], in[5], in[6] });

    QCOMPARE(m_document->head().text(), cssHead(properties));
}

void TestGenerators::cssModes_clearTheBodyAttributeAndKeepBody()
{
    ColorValueInput a(clRed), b(clSilver), c(clWhite), d(clWhite), e(clGray), f(clBlack),
        g(clGreen);
    const QString scriptBody = u"<body onload=\"fader()\">x"_s;

    // Standard 3D empties the body attribute after writing head: the last rebuild sees the new head
    // and an empty body attribute. Flat Style and Advanced 3D empty it first.
    m_document->body().setText(scriptBody);
    m_document->effectBodyAttribute().setText(u" onload=\"fader()\""_s);
    QStringList memo1WhenHeadDone;
    connect(&m_document->head(), &CodeSlot::changed, this,
        [&] { memo1WhenHeadDone.append(m_document->effectBodyAttribute().text()); });
    ScrollbarCssStyles::standard3DGenerate(*m_document, a);
    QCOMPARE(memo1WhenHeadDone.last(), u" onload=\"fader()\""_s);
    QVERIFY(m_document->effectBodyAttribute().text().isEmpty());
    QCOMPARE(m_document->body().text(), scriptBody);

    m_document->effectBodyAttribute().setText(u" onload=\"blinker()\""_s);
    memo1WhenHeadDone.clear();
    ScrollbarCssStyles::flatStyleGenerate(*m_document, { a, b, c, d });
    QCOMPARE(memo1WhenHeadDone.first(), QString());
    QCOMPARE(m_document->body().text(), scriptBody);

    m_document->effectBodyAttribute().setText(u" onload=\"blinker()\""_s);
    memo1WhenHeadDone.clear();
    ScrollbarCssStyles::advanced3DGenerate(*m_document, { a, b, c, d, e, f, g });
    QCOMPARE(memo1WhenHeadDone.first(), QString());
    QVERIFY(m_document->effectBodyAttribute().text().isEmpty());
    QCOMPARE(m_document->body().text(), scriptBody);
    QVERIFY(m_document->previewPage().text().endsWith(scriptBody + u"</body></html>"_s));
}

void TestGenerators::cssModes_mirrorEveryInputIntoItsSquare()
{
    std::array<ColorValueInput, 7> in;
    for (auto &input : in) {
        input = ColorValueInput(clRed);
        input.setSquareColor(clBlack);
    }
    ScrollbarCssStyles::advanced3DGenerate(
        *m_document, { in[0], in[1], in[2], in[3], in[4], in[5], in[6] });
    for (const auto &input : in)
        QCOMPARE(input.squareColor(), clRed);

    // The square is what gets converted: one whose setter is ignored keeps its own colour.
    class StuckSquare final : public ColorInput
    {
    public:
        TColor colorValue() const override { return clRed; }
        TColor squareColor() const override { return clBlue; }
        void setSquareColor(TColor) override { }
    } stuck;
    ScrollbarCssStyles::standard3DGenerate(*m_document, stuck);
    QVERIFY(m_document->head().text().contains(u"scrollbar-base-color:0000FF;"_s));
}

void TestGenerators::cssModes_sameInputsSameHead()
{
    ColorValueInput a(clRed), b(clSilver), c(clWhite), d(clWhite);
    ScrollbarCssStyles::flatStyleGenerate(*m_document, { a, b, c, d });
    const QString first = m_document->head().text();
    ScrollbarCssStyles::flatStyleGenerate(*m_document, { a, b, c, d });
    QCOMPARE(m_document->head().text(), first);
}

void TestGenerators::fader_defaultBluePreset()
{
    FakeFaderPage page(*m_document);
    FaderEffect::applyPreset(page, FaderEffect::presets.front());

    QCOMPARE(page.generations, 4);
    QCOMPARE(m_document->head().lines(),
        QStringList({ u" <head>"_s,
            u" <script language=\"JavaScript\">var sleeping = 13;var starting=2000050;var peep=70;var maxing=starting+peep;var i = starting; function fader(){  if (document.all){i+=1;if (i>maxing) {i=starting;}  document.body.style.scrollbarBaseColor = i;timer=setTimeout('fader()', sleeping );   }}</script>"_s,
            u" </head>"_s }));
    QCOMPARE(m_document->body().text(),
        u"<body onload=\"fader()\">"_s + m_document->sampleContent().text());
    QCOMPARE(m_document->effectBodyAttribute().text(), u" onload=\"fader()\""_s);
}

void TestGenerators::fader_initialZeros()
{
    const FakeFaderPage page(*m_document);
    FaderEffect::generate(*m_document, page);
    const QString script = m_document->head().lines().at(1);
    QVERIFY(script.contains(u"var sleeping = 0;var starting=0;var peep=0;"_s));
    QVERIFY(script.contains(u"i+=0;"_s));
}

void TestGenerators::fader_emptyFieldStopsAfterClearingTheBodyAttribute_data()
{
    QTest::addColumn<FaderField>("field");
    QTest::newRow("start") << FaderField::Start;
    QTest::newRow("range") << FaderField::Range;
    QTest::newRow("delay") << FaderField::Delay;
    QTest::newRow("step") << FaderField::Step;
}

void TestGenerators::fader_emptyFieldStopsAfterClearingTheBodyAttribute()
{
    QFETCH(FaderField, field);
    FakeFaderPage page(*m_document);
    FaderEffect::applyPreset(page, FaderEffect::presets[3]);
    const QString head = m_document->head().text();
    const QString body = m_document->body().text();
    const int rebuilds = m_document->rebuildCount();

    page.setFieldText(field, QString());

    QVERIFY(m_document->effectBodyAttribute().text().isEmpty());
    QCOMPARE(m_document->rebuildCount(), rebuilds + 1);
    QCOMPARE(m_document->head().text(), head);
    QCOMPARE(m_document->body().text(), body);
}

void TestGenerators::fader_fieldTextsGoInAsTyped()
{
    FakeFaderPage page(*m_document);
    page.setFieldText(FaderField::Start, u"007"_s);
    page.setFieldText(FaderField::Step, u"+3"_s);
    const QString script = m_document->head().lines().at(1);
    QVERIFY(script.contains(u"var starting=007;"_s));
    QVERIFY(script.contains(u"i+=+3;"_s));
}

void TestGenerators::fader_presetsSetFourFieldsInOrder_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("texts"); // start, range, delay, step

    QTest::newRow("Default Blue") << 0 << QStringList { u"2000050"_s, u"70"_s, u"13"_s, u"1"_s };
    QTest::newRow("Fancy Red") << 3 << QStringList { u"16675102"_s, u"700"_s, u"10"_s, u"1"_s };
    QTest::newRow("Dark Phar") << 7
                               << QStringList { u"16418382"_s, u"700099"_s, u"100"_s, u"10000"_s };
    QTest::newRow("Orange Phar") << 9
                                 << QStringList { u"16044777"_s, u"244400"_s, u"77"_s, u"20000"_s };
}

void TestGenerators::fader_presetsSetFourFieldsInOrder()
{
    QFETCH(int, preset);
    QFETCH(QStringList, texts);

    // Record what each generation saw: the last one sees all four new values.
    FakeFaderPage page(*m_document);
    QStringList scripts;
    connect(&m_document->effectBodyAttribute(), &CodeSlot::changed, this, [&] {
        if (!m_document->effectBodyAttribute().text().isEmpty())
            scripts.append(m_document->head().lines().at(1));
    });
    FaderEffect::applyPreset(page, FaderEffect::presets[std::size_t(preset)]);

    QCOMPARE(scripts.size(), 4);
    QVERIFY(scripts.first().contains(u"var starting="_s + texts[0] + u";var peep=0;"_s));
    QVERIFY(scripts.last().contains(u"var sleeping = "_s + texts[2] + u";var starting="_s + texts[0]
        + u";var peep="_s + texts[1] + u";"_s));
    QVERIFY(scripts.last().contains(u"if (document.all){i+="_s + texts[3] + u";if (i>maxing)"_s));
}

void TestGenerators::fader_pickStartColor_data()
{
    QTest::addColumn<TColor>("picked");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("start");

    QTest::newRow("edge: white") << clWhite << u"FFFFFF"_s << u"16777215"_s;
    QTest::newRow("edge: black") << clBlack << u"000000"_s << u"0"_s;
    QTest::newRow("byte order") << rgbColor(0x1E, 0x84, 0xB2) << u"1E84B2"_s << u"2000050"_s;
}

void TestGenerators::fader_pickStartColor()
{
    QFETCH(TColor, picked);
    QFETCH(QString, html);
    QFETCH(QString, start);
    FakeFaderPage page(*m_document);

    FaderEffect::pickStartColor(*m_document, page, picked);

    QCOMPARE(page.htmlText, html);
    QCOMPARE(page.decimalText(), start);
    QCOMPARE(page.fieldText(FaderField::Start), start);
    QVERIFY(m_document->head().text().contains(u"var starting="_s + start + u';'));
    QCOMPARE(m_document->effectBodyAttribute().text(), u" onload=\"fader()\""_s);
}

void TestGenerators::fader_toggleManualSettingsFlipsEachControl()
{
    FakeFaderPage page(*m_document);
    page.visible[2] = true; // one control out of step with the others stays out of step
    FaderEffect::toggleManualSettings(page);
    QCOMPARE(std::count(page.visible.begin(), page.visible.end(), true), 7);
    QVERIFY(!page.visible[2]);
    FaderEffect::toggleManualSettings(page);
    page.visible[2] = false;
    FaderEffect::toggleManualSettings(page);
    FaderEffect::toggleManualSettings(page);
    QCOMPARE(std::count(page.visible.begin(), page.visible.end(), true), 0);
}

void TestGenerators::blinker_initialValues()
{
    FakeBlinkerPage page;
    BlinkerEffect::generate(*m_document, page);

    QStringList silver;
    for (int k = 0; k < 12; ++k)
        silver.append(u"C0C0C0"_s);
    QCOMPARE(m_document->head().text(), blinkerHead(u"2"_s, silver, u"255"_s));
    QCOMPARE(m_document->head().lines().size(), 17);
    QVERIFY(m_document->head().lines().at(2).startsWith(u"if (i>2) i=0;"_s));
    QCOMPARE(m_document->body().text(),
        u"<body onload=\"blinker()\">"_s + m_document->sampleContent().text());
    QCOMPARE(m_document->effectBodyAttribute().text(), u" onload=\"blinker()\""_s);
}

void TestGenerators::blinker_colorsAndCount()
{
    FakeBlinkerPage page;
    page.count = u"3"_s;
    page.interval = u"1000"_s;
    page.colors[0].setColorValue(clRed);
    page.colors[1].setColorValue(clLime);
    page.colors[2].setColorValue(clBlue);
    page.colors[11].setColorValue(clSkyBlue);

    BlinkerEffect::generate(*m_document, page);

    QStringList colors { u"FF0000"_s, u"00FF00"_s, u"0000FF"_s };
    for (int k = 4; k <= 11; ++k)
        colors.append(u"C0C0C0"_s);
    colors.append(u"A6CAF0"_s);
    QCOMPARE(m_document->head().text(), blinkerHead(u"3"_s, colors, u"1000"_s));
    // Every square mirrors its list, hidden slots included.
    QCOMPARE(page.colors[11].squareColor(), clSkyBlue);
}

void TestGenerators::blinker_lowCountStopsAfterClearingTheBodyAttribute_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("zero while typing") << u"0"_s;
    QTest::newRow("one while typing") << u"1"_s;
    QTest::newRow("negative") << u"-5"_s;
}

void TestGenerators::blinker_lowCountStopsAfterClearingTheBodyAttribute()
{
    QFETCH(QString, count);
    FakeBlinkerPage page;
    BlinkerEffect::generate(*m_document, page);
    const QString head = m_document->head().text();
    const QString body = m_document->body().text();
    page.colors[0].setColorValue(clRed);

    page.count = count;
    BlinkerEffect::countChanged(*m_document, page);

    QVERIFY(m_document->effectBodyAttribute().text().isEmpty());
    QCOMPARE(m_document->head().text(), head);
    QCOMPARE(m_document->body().text(), body);
    QCOMPARE(page.colors[0].squareColor(), clRed);
    QCOMPARE(page.visibleCount(), 2);
}

void TestGenerators::blinker_emptyCountCountsAsTwo()
{
    FakeBlinkerPage page;
    page.count = QString();
    QCOMPARE(BlinkerEffect::countValue(page.count), 2);
    BlinkerEffect::countChanged(*m_document, page);
    QVERIFY(m_document->head().lines().at(2).startsWith(u"if (i>) i=0;"_s));
    QCOMPARE(m_document->effectBodyAttribute().text(), u" onload=\"blinker()\""_s);
}

void TestGenerators::blinker_countChangedSetsSlotVisibility_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("visibleBefore");
    QTest::addColumn<int>("visibleAfter");

    QTest::newRow("nominal: five") << u"5"_s << 2 << 5;
    QTest::newRow("edge: twelve") << u"12"_s << 2 << 12;
    QTest::newRow("lowering to two") << u"2"_s << 9 << 2;
    QTest::newRow("out of range: thirteen leaves slots") << u"13"_s << 9 << 9;
    QTest::newRow("not a number counts as two") << u"x"_s << 9 << 2;
}

void TestGenerators::blinker_countChangedSetsSlotVisibility()
{
    QFETCH(QString, count);
    QFETCH(int, visibleBefore);
    QFETCH(int, visibleAfter);
    FakeBlinkerPage page;
    for (int k = 0; k < visibleBefore; ++k)
        page.visible[std::size_t(k)] = true;

    page.count = count;
    BlinkerEffect::countChanged(*m_document, page);

    QCOMPARE(page.visibleCount(), visibleAfter);
    for (int k = 0; k < visibleAfter; ++k)
        QVERIFY(page.visible[std::size_t(k)]);
}

void TestGenerators::blinker_hiddenSlotsKeepTheirColors()
{
    FakeBlinkerPage page;
    page.count = u"4"_s;
    BlinkerEffect::countChanged(*m_document, page);
    page.colors[3].setColorValue(clYellow);
    BlinkerEffect::generate(*m_document, page);

    page.count = u"2"_s;
    BlinkerEffect::countChanged(*m_document, page);
    QVERIFY(!page.visible[3]);
    QCOMPARE(page.colors[3].colorValue(), clYellow);
    QVERIFY(m_document->head().text().contains(
        u"if (i==4) document.body.style.scrollbarBaseColor = \"FFFF00\";"_s));

    page.count = u"4"_s;
    BlinkerEffect::countChanged(*m_document, page);
    QVERIFY(page.visible[3]);
    QCOMPARE(page.colors[3].squareColor(), clYellow);
}

QTEST_GUILESS_MAIN(TestGenerators)
#include "tst_generators.moc"
