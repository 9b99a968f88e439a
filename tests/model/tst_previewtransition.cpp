// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerEffect.h"
#include "ColorInput.h"
#include "FaderEffect.h"
#include "FakePages.h"
#include "PreviewTransition.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using BodyColors = QList<std::pair<QString, QString>>;

// The documents the designer shows, from the real generators.
enum class Doc {
    Start,
    Standard3DGray,
    Standard3DRed,
    FlatDefaults,
    FlatOther,
    AdvancedDefaults,
    AdvancedOther,
    Standard3DGrayOnBlack,
    Fader,
    FaderOtherPreset,
    Blinker,
    FaderThenPreviewColors,
};

QString documentFor(Doc which)
{
    QTemporaryDir folder;
    StyleDocument document(folder.path());
    ColorValueInput white(clWhite), black(clBlack);
    document.applyPreviewColors(white, black);
    FakeFaderPage fader(document);
    switch (which) {
    case Doc::Start:
        ScrollbarCssStyles::writeStandard3DHead(document, u"000000"_s);
        document.buildStartPreview();
        break;
    case Doc::Standard3DGray:
    case Doc::Standard3DRed: {
        ColorValueInput overall(which == Doc::Standard3DGray ? clGray : clRed);
        ScrollbarCssStyles::standard3DGenerate(document, overall);
        break;
    }
    case Doc::Standard3DGrayOnBlack: {
        ColorValueInput overall(clGray);
        ScrollbarCssStyles::standard3DGenerate(document, overall);
        document.applyPreviewColors(black, white);
        break;
    }
    case Doc::FlatDefaults:
    case Doc::FlatOther: {
        const bool defaults = which == Doc::FlatDefaults;
        ColorValueInput color(defaults ? clRed : clNavy), track(defaults ? clSilver : clYellow),
            border(defaults ? clWhite : clAqua), arrow(defaults ? clWhite : clLime);
        ScrollbarCssStyles::flatStyleGenerate(document, { color, track, border, arrow });
        break;
    }
    case Doc::AdvancedDefaults:
    case Doc::AdvancedOther: {
        const bool defaults = which == Doc::AdvancedDefaults;
        ColorValueInput face(defaults ? clSilver : clCream), track(clGray), light(clBlack),
            arrow(defaults ? clRed : clBlue), highlight(clMoneyGreen), shadow(clAqua),
            dark(clGreen);
        ScrollbarCssStyles::advanced3DGenerate(
            document, { face, track, light, arrow, highlight, shadow, dark });
        break;
    }
    case Doc::Fader:
        FaderEffect::applyPreset(fader, FaderEffect::presets[0]);
        break;
    case Doc::FaderOtherPreset:
        FaderEffect::applyPreset(fader, FaderEffect::presets[1]);
        break;
    case Doc::Blinker: {
        FakeBlinkerPage blinker;
        BlinkerEffect::generate(document, blinker);
        break;
    }
    case Doc::FaderThenPreviewColors:
        FaderEffect::applyPreset(fader, FaderEffect::presets[0]);
        document.applyPreviewColors(black, white);
        break;
    }
    return document.previewPage().text();
}

} // namespace

class TestPreviewTransition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatedDocuments_data();
    void generatedDocuments();
    void pieces_areWhatTheParserGivesThePage();
    void markup_refusedWhereASplitCannotFollowIt_data();
    void markup_refusedWhereASplitCannotFollowIt();
    void nothingShown_reloads();
};

void TestPreviewTransition::generatedDocuments_data()
{
    QTest::addColumn<Doc>("shown");
    QTest::addColumn<Doc>("next");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QList<int>>("changedStyles");
    QTest::addColumn<bool>("bodyChanged");

    QTest::newRow("standard 3D: another colour")
        << Doc::Standard3DGray << Doc::Standard3DRed << true << QList<int> { 0 } << false;
    QTest::newRow("flat style: other colours")
        << Doc::FlatDefaults << Doc::FlatOther << true << QList<int> { 0 } << false;
    QTest::newRow("advanced 3D: other colours")
        << Doc::AdvancedDefaults << Doc::AdvancedOther << true << QList<int> { 0 } << false;
    QTest::newRow("mode switch between style-sheet modes")
        << Doc::Standard3DRed << Doc::AdvancedDefaults << true << QList<int> { 0 } << false;
    QTest::newRow("preview colours: body colours only")
        << Doc::Standard3DGray << Doc::Standard3DGrayOnBlack << true << QList<int> {} << true;
    QTest::newRow("start preview to the first Standard 3D code")
        << Doc::Start << Doc::Standard3DGray << true << QList<int> { 0 } << true;
    QTest::newRow("same document")
        << Doc::FlatOther << Doc::FlatOther << true << QList<int> {} << false;
    QTest::newRow("script: style sheet to Fader")
        << Doc::Standard3DGray << Doc::Fader << false << QList<int> {} << false;
    QTest::newRow("script: Fader back to a style sheet")
        << Doc::Fader << Doc::Standard3DGray << false << QList<int> {} << false;
    QTest::newRow("script: Fader preset")
        << Doc::Fader << Doc::FaderOtherPreset << false << QList<int> {} << false;
    QTest::newRow("script: Blinker")
        << Doc::Blinker << Doc::Blinker << false << QList<int> {} << false;
    QTest::newRow("script: preview colours over the Fader's body")
        << Doc::Fader << Doc::FaderThenPreviewColors << false << QList<int> {} << false;
}

void TestPreviewTransition::generatedDocuments()
{
    QFETCH(Doc, shown);
    QFETCH(Doc, next);
    QFETCH(bool, inPlace);
    QFETCH(QList<int>, changedStyles);
    QFETCH(bool, bodyChanged);

    const QString nextDocument = documentFor(next);
    const std::optional<PreviewUpdate> update
        = PreviewTransition::inPlace(documentFor(shown), nextDocument);
    QCOMPARE(update.has_value(), inPlace);
    if (!update)
        return;
    QCOMPARE(update->changedStyles, changedStyles);
    QCOMPARE(update->bodyColorsChanged, bodyChanged);
    // The update carries all of the next document's pieces, whatever changed.
    const PreviewPieces pieces = PreviewPieces::of(nextDocument);
    QVERIFY(pieces.placeable);
    QCOMPARE(update->styleTexts, pieces.styleTexts);
    QCOMPARE(update->bodyColors, pieces.bodyColors);
}

void TestPreviewTransition::pieces_areWhatTheParserGivesThePage()
{
    const PreviewPieces pieces = PreviewPieces::of(documentFor(Doc::Standard3DGrayOnBlack));
    QVERIFY(pieces.placeable);
    // Line breaks as the page sees them: the parser turns CR LF into LF.
    QCOMPARE(pieces.styleTexts,
        QStringList { u"\n       BODY {\n              scrollbar-base-color:808080;\n"
                      u"            }\n    "_s });
    QCOMPARE(pieces.bodyColors,
        (BodyColors { { u"bgcolor"_s, u"000000"_s }, { u"text"_s, u"FFFFFF"_s } }));

    // Quoted and capital attributes, a second style element, attributes that are no colours.
    const PreviewPieces other = PreviewPieces::of(
        u"<html><head><STYLE type=\"text/css\">a{}\r</STYLE><style media='screen'>b{}</style>"
        "</head><BODY class=x BGCOLOR=\"red\" link='#00f' id=y>text</body></html>"_s);
    QVERIFY(other.placeable);
    QCOMPARE(other.styleTexts, (QStringList { u"a{}\n"_s, u"b{}"_s }));
    QCOMPARE(
        other.bodyColors, (BodyColors { { u"bgcolor"_s, u"red"_s }, { u"link"_s, u"#00f"_s } }));

    // Attributes that are no colours stay in the frame: changing one reloads.
    QVERIFY(!PreviewTransition::inPlace(u"<html><body class=a bgcolor=red>x</body></html>"_s,
        u"<html><body class=b bgcolor=red>x</body></html>"_s));
    QVERIFY(PreviewTransition::inPlace(u"<html><body class=a bgcolor=red>x</body></html>"_s,
        u"<html><body class=a bgcolor=blue>x</body></html>"_s));
    // So do the names and order of the colour attributes.
    QVERIFY(!PreviewTransition::inPlace(u"<html><body bgcolor=red>x</body></html>"_s,
        u"<html><body bgcolor=red text=blue>x</body></html>"_s));
    // And the content.
    QVERIFY(!PreviewTransition::inPlace(u"<html><style>a{}</style><body>x</body></html>"_s,
        u"<html><style>a{}</style><body>y</body></html>"_s));
}

void TestPreviewTransition::markup_refusedWhereASplitCannotFollowIt_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("script element") << u"<html><head><script>x=1</script></head><body></body>"_s;
    QTest::newRow("event attribute") << u"<html><body onload=\"f()\" bgcolor=red></body>"_s;
    QTest::newRow("event attribute, odd spacing")
        << u"<html><body bgcolor=red\tONCLICK = f()></body>"_s;
    QTest::newRow("script address") << u"<html><body><a href=\"javascript:f()\">a</a></body>"_s;
    QTest::newRow("comment hiding a tag")
        << u"<html><!-- <style>a{}</style> --><body bgcolor=red></body>"_s;
    QTest::newRow("raw text hiding a tag")
        << u"<html><body><textarea><style>a{}</style></textarea></body>"_s;
    QTest::newRow("frame") << u"<html><body><iframe src=x></iframe></body>"_s;
    QTest::newRow("refresh") << u"<html><head><meta http-equiv=refresh content=1></head>"_s;
    QTest::newRow("second body tag")
        << u"<html><body bgcolor=red>x<body text=blue></body></html>"_s;
    QTest::newRow("colour given twice") << u"<html><body bgcolor=red bgcolor=blue></body>"_s;
    QTest::newRow("character reference in a colour") << u"<html><body bgcolor=&#x72;ed></body>"_s;
    QTest::newRow("style never closed") << u"<html><style>a{}<body bgcolor=red></body>"_s;
    QTest::newRow("text outside ASCII") << u"<html><style>a{}</style><body>\u00e9</body>"_s;
    QTest::newRow("NUL") << u"<html><style>a{}</style><body>\0</body>"_s;
}

void TestPreviewTransition::markup_refusedWhereASplitCannotFollowIt()
{
    QFETCH(QString, document);
    const PreviewPieces pieces = PreviewPieces::of(document);
    QVERIFY(!pieces.placeable);
    QVERIFY(!PreviewTransition::inPlace(document, document));
    // Refused as the shown document and as the next one.
    const QString plain = u"<html><style>a{}</style><body bgcolor=red>x</body></html>"_s;
    QVERIFY(PreviewTransition::inPlace(plain, plain));
    QVERIFY(!PreviewTransition::inPlace(plain, document));
    QVERIFY(!PreviewTransition::inPlace(document, plain));
}

void TestPreviewTransition::nothingShown_reloads()
{
    QVERIFY(!PreviewTransition::inPlace(QString(), documentFor(Doc::Standard3DGray)));
}

QTEST_GUILESS_MAIN(TestPreviewTransition)
#include "tst_previewtransition.moc"
