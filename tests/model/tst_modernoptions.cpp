// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerEffect.h"
#include "FirefoxPair.h"
#include "ModernScrollbarCode.h"
#include "ModernStyleSheet.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

using Options = ModernOptions;

// Qt Test accepts a type as a column only once it is declared to the meta-type system, and a list
// only if its element type is. Rows here carry ModernOptions by value and ScrollbarPartColors
// inside a QList, so the data functions would not compile without these two lines.
Q_DECLARE_METATYPE(ModernOptions)
Q_DECLARE_METATYPE(ScrollbarPartColors)

namespace {

// Gives the twelve colours a blinker takes: the listed ones first, silver in the rest. With {
// clRed, clBlue } slots 0 and 1 are red and blue and slots 2 to 11 silver. The list may hold at
// most twelve colours, as the index is not checked.
std::array<TColor, 12> blinkerColors(std::initializer_list<TColor> first)
{
    std::array<TColor, 12> colors;
    // The array has no defined contents until this fill, and a short list leaves its tail
    // untouched.
    colors.fill(clSilver);
    std::size_t i = 0;
    for (TColor color : first)
        colors[i++] = color;
    return colors;
}

enum class Mode { Standard3D, FlatStyle, Advanced3D, Fader, Blinker };

// Each mode's code on the designer's first values, as the pages start.
QString modeDefaults(Mode mode, const Options &options)
{
    // Every enumerator returns inside the switch. The empty string after it is reached only by a
    // value outside the enumeration, and would then fail the size test, which looks for a style
    // element.
    switch (mode) {
    case Mode::Standard3D:
        return ModernScrollbarCode::standard3D(clGray, options);
    case Mode::FlatStyle:
        return ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite, options);
    case Mode::Advanced3D:
        return ModernScrollbarCode::advanced3D(
            clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen, options);
    case Mode::Fader:
        return ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s, options);
    // With an empty list all twelve colours are silver, so this blinker shows no change. The file
    // test relies on that for its row without a script.
    case Mode::Blinker:
        return ModernScrollbarCode::blinker(QString::number(BlinkerEffect::minimumCount),
            QString::number(BlinkerEffect::initialInterval), blinkerColors({}), options);
    }
    return QString();
}

Options flat()
{
    Options options;
    options.look = Options::Look::Flat;
    return options;
}

Options scoped(Options::Scope scope, const QString &selector = QString())
{
    Options options;
    options.scope = scope;
    options.selector = selector;
    return options;
}

// The pixel count matters only with Width::Pixels: the rows for Standard and Thin pass 10 as well,
// yet expect 16 and 8.
Options width(Options::Width width, int pixels = 10, Options::Look look = Options::Look::Classic3D)
{
    Options options;
    options.width = width;
    options.pixels = pixels;
    options.look = look;
    return options;
}

// The part of a style sheet only Firefox reads.
QString firefoxPart(const QString &code)
{
    // Takes everything from the @supports line to the end of the code, including whatever follows
    // the style sheet. If the line is absent, indexOf() gives -1 and mid(-1) returns the whole
    // text, so a caller that subtracts this part is left with nothing.
    return code.mid(code.indexOf(u"@supports not selector(::-webkit-scrollbar-thumb)"_s));
}

} // namespace

// Qt Test runs the private slots in the order declared, and calls a slot once for each row its
// _data twin adds. The class has no fields: each test works from its row or from options it builds
// itself, so no slot depends on an earlier one.
class tst_ModernOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults_fitTheirSize_data();
    void defaults_fitTheirSize();
    void scope_sameElementsInEveryEngine_data();
    void scope_sameElementsInEveryEngine();
    void selector_refusedWhereItCannotBeWritten_data();
    void selector_refusedWhereItCannotBeWritten();
    void width_inEveryEngine_data();
    void width_inEveryEngine();
    void classicLook_centresItsGlyphs_data();
    void classicLook_centresItsGlyphs();
    void flatLook_noBevelsNoButtons();
    void thumbStates_derivedOrSet_data();
    void thumbStates_derivedOrSet();
    void gutter_onTheScope_data();
    void gutter_onTheScope();
    void darkScheme_secondSetUnderTheMediaQuery();
    void firefoxTrack_isThePartChosen();
    void firefoxPair_warnsAndOffersAReadablePart_data();
    void firefoxPair_warnsAndOffersAReadablePart();
    void firefoxPair_justBelowThreeToOne_readsSo();
    void faderDesigns_coverTheWholeRange();
    void files_styleSheetAndScriptApart_data();
    void files_styleSheetAndScriptApart();
};

// The sizes the benchmark prints too: a classic 3D design in at most 3 KB, a Flat one in 1 KB.
void tst_ModernOptions::defaults_fitTheirSize_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("limit");
    // The names are plain char pointers because addRow() formats them with %s, as printf does.
    const std::array<std::pair<Mode, const char *>, 5> modes { {
        { Mode::Standard3D, "standard 3D" },
        { Mode::FlatStyle, "flat style" },
        { Mode::Advanced3D, "advanced 3D" },
        { Mode::Fader, "fader" },
        { Mode::Blinker, "blinker" },
    } };
    // The code is generated while the rows are built, so the test itself sees only text and a
    // limit. Empty braces stand for default options, which select the classic 3D look.
    for (const auto &[mode, name] : modes) {
        QTest::addRow("%s: classic 3D", name) << modeDefaults(mode, {}) << 3 * 1024;
        QTest::addRow("%s: flat", name) << modeDefaults(mode, flat()) << 1024;
    }
}

void tst_ModernOptions::defaults_fitTheirSize()
{
    QFETCH(QString, code);
    QFETCH(int, limit);
    // The closing tag and its line end are 8 + 2 = 10 characters, so the measured part includes
    // them and stops before any script. If the tag is missing the sum is -1 + 10 = 9, which the
    // next check refuses.
    const qsizetype end = code.indexOf(u"</style>\r\n"_s) + 10;
    QVERIFY(end > 10);
    // The limit is in bytes, so the text is measured as UTF-8 and not by its count of UTF-16
    // units.
    const QByteArray styleElement = code.left(end).toUtf8();
    QVERIFY2(styleElement.size() <= limit, qPrintable(QString::number(styleElement.size())));
    // Each rule once: no selector list is written twice.
    QStringList selectors;
    // Captures the text before an opening brace at the start of a line. At-rules drop out because
    // @ is excluded, while rules inside them still count if they start a line of their own.
    static const QRegularExpression rule(
        u"^([^{}@\\r\\n]+)\\{"_s, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : rule.globalMatch(code.left(end)))
        selectors << match.captured(1);
    // Without this, an expression that no longer matched the layout of the code would find no
    // selectors, and the comparison below would pass on two empty sets.
    QVERIFY(selectors.size() > 3);
    // The set drops duplicates, so the sizes differ as soon as one selector list occurs twice.
    QCOMPARE(QSet<QString>(selectors.begin(), selectors.end()).size(), selectors.size());
}

void tst_ModernOptions::scope_sameElementsInEveryEngine_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("subject"); // of every ::-webkit-scrollbar rule
    QTest::addColumn<QString>("firefoxRule"); // the rule with scrollbar-color in Firefox
    QTest::addColumn<QString>("firefoxReset"); // where Firefox's inherited colours stop

    // With every element in scope no subject is written before the pseudo-elements, and nothing
    // has to be reset: each element matches the * rule itself. The empty last column tells the
    // test to expect no reset.
    QTest::newRow("nominal: the page and every scrolling element")
        << Options() << QString() << u"*{scrollbar-color:"_s << QString();
    QTest::newRow("the page only")
        << scoped(Options::Scope::PageOnly) << u":is(html,body)"_s << u":root{scrollbar-color:"_s
        << u"body *{scrollbar-color:auto;scrollbar-width:auto}"_s;
    // The blanks around the list are there on purpose: \" .sidebar, pre \" must come out as
    // :is(.sidebar, pre). The :is() keeps the comma inside, so that what follows applies to both
    // selectors and not just to the last.
    QTest::newRow("an author's selector list")
        << scoped(Options::Scope::Selector, u" .sidebar, pre "_s) << u":is(.sidebar, pre)"_s
        << u":is(.sidebar, pre){scrollbar-color:"_s
        << u":is(.sidebar, pre) *{scrollbar-color:auto;scrollbar-width:auto}"_s;
}

void tst_ModernOptions::scope_sameElementsInEveryEngine()
{
    QFETCH(Options, options);
    QFETCH(QString, subject);
    QFETCH(QString, firefoxRule);
    QFETCH(QString, firefoxReset);
    for (const Options::Look look : { Options::Look::Classic3D, Options::Look::Flat }) {
        options.look = look;
        const QString code = ModernScrollbarCode::standard3D(clGray, options);
        const QString firefox = firefoxPart(code);
        // The @supports condition itself names ::-webkit-scrollbar-thumb. It has to be cut off
        // first, or the loop below would take it for a rule without its subject.
        const QString others = code.left(code.size() - firefox.size());
        // Every pseudo-element rule starts with the scope's subject (or none: every element).
        int rules = 0;
        // The search text is also the start of -thumb, -track and the other longer names, so one
        // loop visits them all. Going on from at + 1 keeps it from finding the same place again.
        for (qsizetype at = others.indexOf(u"::-webkit-scrollbar"_s); at >= 0;
             at = others.indexOf(u"::-webkit-scrollbar"_s, at + 1)) {
            // The subject must stand directly before the pseudo-element. For :is(html,body), 14
            // characters long, the loop steps back 14, compares, and then looks at the character
            // before that.
            const qsizetype start = at - subject.size();
            QVERIFY(start > 0);
            QCOMPARE(others.mid(start, subject.size()), subject);
            // A comma or a line break there proves that the subject is the whole of its selector.
            // Otherwise a longer selector that merely ends in the subject would pass, and with an
            // empty subject so would any prefix.
            QVERIFY2(others.at(start - 1) == u',' || others.at(start - 1) == u'\n',
                qPrintable(others.mid(start - 10, 40)));
            ++rules;
        }
        // Guards against a loop that found little or nothing to check.
        QVERIFY(rules >= 5);
        QVERIFY2(firefox.contains(firefoxRule), qPrintable(firefox));
        if (firefoxReset.isEmpty()) {
            QVERIFY(!firefox.contains(u"scrollbar-color:auto"_s));
        } else {
            // The reset comes first, so that a scoped element inside another still gets colours.
            QVERIFY(firefox.contains(firefoxReset));
            // An element matching both rules, such as a pre inside .sidebar, meets equal
            // specificity, since * adds none to :is(.sidebar, pre). The later rule wins, so the
            // colours have to follow the reset.
            QVERIFY(firefox.indexOf(firefoxReset) < firefox.indexOf(firefoxRule));
        }
        QCOMPARE(code.count(u'{'), code.count(u'}'));
    }
}

// The refused rows are texts that would end the selector, the rule or the style element early, or
// that leave nothing to select. The two nominal rows show that commas, combinators and quoted
// attribute values must stay allowed.
void tst_ModernOptions::selector_refusedWhereItCannotBeWritten_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<bool>("writable");
    QTest::newRow("nominal: a list") << u".sidebar, pre"_s << true;
    QTest::newRow("nominal: attributes and combinators") << u"main > div[data-x=\"1\"]"_s << true;
    QTest::newRow("robustness: empty") << QString() << false;
    QTest::newRow("robustness: blanks") << u"  \t"_s << false;
    QTest::newRow("robustness: a rule of its own") << u"pre{color:red} div"_s << false;
    QTest::newRow("robustness: a declaration") << u"pre;color:red"_s << false;
    QTest::newRow("robustness: closes the style element") << u"</style><script>"_s << false;
    QTest::newRow("robustness: a comment left open") << u"pre /*"_s << false;
    QTest::newRow("robustness: an at-rule") << u"@media print"_s << false;
    QTest::newRow("robustness: a line break") << u"pre\ndiv"_s << false;
    QTest::newRow("robustness: a pseudo-element") << u"div::before"_s << false;
}

void tst_ModernOptions::selector_refusedWhereItCannotBeWritten()
{
    QFETCH(QString, selector);
    QFETCH(bool, writable);
    // The predicate is checked first, then three ways to the style sheet: a mode without a script,
    // one with a script, and ModernStyleSheet directly. All must agree with it, so a caller can
    // tell a refusal by the empty result.
    QCOMPARE(Options::selectorIsWritable(selector), writable);
    const Options options = scoped(Options::Scope::Selector, selector);
    // Nothing is written from a selector that cannot be.
    QCOMPARE(ModernScrollbarCode::standard3D(clGray, options).isEmpty(), !writable);
    QCOMPARE(ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s, options).isEmpty(),
        !writable);
    QCOMPARE(ModernStyleSheet::css(ScrollbarColours::derivedColors(0x808080), options).isEmpty(),
        !writable);
}

// Both looks get the same six cases. Pixel widths are held to 6 to 24, so 40 gives 24 and 1 gives
// 6. Firefox, which offers only named widths, gets thin at 10 px and below in these rows and its
// standard width at 12 and above.
void tst_ModernOptions::width_inEveryEngine_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("firefoxThin");
    for (const Options::Look look : { Options::Look::Classic3D, Options::Look::Flat }) {
        const char *name = look == Options::Look::Flat ? "flat" : "classic";
        QTest::addRow("%s: standard", name)
            << width(Options::Width::Standard, 10, look) << 16 << false;
        QTest::addRow("%s: thin", name) << width(Options::Width::Thin, 10, look) << 8 << true;
        QTest::addRow("%s: 10 px, thin in Firefox", name)
            << width(Options::Width::Pixels, 10, look) << 10 << true;
        QTest::addRow("%s: 12 px, standard in Firefox", name)
            << width(Options::Width::Pixels, 12, look) << 12 << false;
        QTest::addRow("%s: robustness: 40 px is 24", name)
            << width(Options::Width::Pixels, 40, look) << 24 << false;
        QTest::addRow("%s: robustness: 1 px is 6", name)
            << width(Options::Width::Pixels, 1, look) << 6 << true;
    }
}

void tst_ModernOptions::width_inEveryEngine()
{
    QFETCH(Options, options);
    QFETCH(int, pixels);
    QFETCH(bool, firefoxThin);
    const QString code = ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite, options);
    // The size may end a selector list that closes with the bar itself or with its buttons, so
    // either ending is accepted. One arg() call replaces both %1 marks.
    QVERIFY(code.contains(u"::-webkit-scrollbar{width:%1px;height:%1px"_s.arg(pixels))
        || code.contains(u"::-webkit-scrollbar-button{width:%1px;height:%1px"_s.arg(pixels)));
    // Width and height are set together in a single place, so no second rule can disagree with the
    // chosen size.
    QCOMPARE(code.count(u"width:%1px;height"_s.arg(pixels)), 1);
    QCOMPARE(firefoxPart(code).contains(u"scrollbar-width:thin"_s), firefoxThin);
    // The options' own answer must match what the style sheet says, as the two can be asked
    // separately.
    QCOMPARE(options.firefoxThin(), firefoxThin);
}

void tst_ModernOptions::classicLook_centresItsGlyphs_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("upTip"); // the top row of the up arrow, and pressed
    QTest::addColumn<QString>("pressedUpTip");
    // For a bar of width w the tip lies at w/2 - 1 across and w/2 - 2 down: 7 and 6 at 16 px, 11
    // and 10 at 24, 3 and 2 at 8. Pressing moves it by one pixel each way, hence 8 and 7 here.
    QTest::newRow("standard: as the classic bar")
        << Options() << u"var(--sba) 7px 6px/1px 1px"_s << u"var(--sba) 8px 7px/1px 1px"_s;
    QTest::newRow("24 px") << width(Options::Width::Pixels, 24) << u"var(--sba) 11px 10px/1px 1px"_s
                           << u"var(--sba) 12px 11px/1px 1px"_s;
    QTest::newRow("thin") << width(Options::Width::Thin) << u"var(--sba) 3px 2px/1px 1px"_s
                          << u"var(--sba) 4px 3px/1px 1px"_s;
}

void tst_ModernOptions::classicLook_centresItsGlyphs()
{
    QFETCH(Options, options);
    QFETCH(QString, upTip);
    QFETCH(QString, pressedUpTip);
    const QString code = ModernScrollbarCode::standard3D(clGray, options);
    // The brace belongs to the search text: without it the :active rule would match as well.
    const qsizetype up = code.indexOf(u"::-webkit-scrollbar-button:vertical:start{"_s);
    const qsizetype pressed = code.indexOf(u"::-webkit-scrollbar-button:vertical:start:active{"_s);
    QVERIFY(up > 0 && pressed > up);
    // The expected tip itself begins with var(--sba), so equal positions mean that it is the first
    // arrow layer after the rule opens, not one found further down.
    QCOMPARE(code.indexOf(upTip, up), code.indexOf(u"var(--sba)"_s, up));
    QCOMPARE(code.indexOf(pressedUpTip, pressed), code.indexOf(u"var(--sba)"_s, pressed));
    // The doubled buttons are hidden in both orientations by one rule.
    QVERIFY(code.contains(u"::-webkit-scrollbar-button:start:increment,"
                          u"::-webkit-scrollbar-button:end:decrement{display:none}"_s));
}

void tst_ModernOptions::flatLook_noBevelsNoButtons()
{
    Options options = flat();
    QString code = ModernScrollbarCode::advanced3D(
        clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen, options);
    QVERIFY(!code.contains(u"-button"_s));
    // This prefix does not match the colour variables, which begin with --sc, so it catches only
    // the short names such as --sba and --sbe that the classic look uses.
    QVERIFY(!code.contains(u"--sb"_s));
    QVERIFY(!code.contains(u"conic-gradient"_s));
    QVERIFY(code.contains(u"::-webkit-scrollbar-thumb{background:var(--scrollbar-face);"
                          u"border-radius:4px;"_s));
    QVERIFY(code.contains(u"::-webkit-scrollbar-corner{background:var(--scrollbar-track)}"_s));
    // A radius of zero drops the declaration altogether instead of writing 0px. The rule above
    // shows that the default is 4.
    options.cornerRadius = 0;
    code = ModernScrollbarCode::standard3D(clGray, options);
    QVERIFY(!code.contains(u"border-radius"_s));
    // The Standard 3D track is its track tone, the colour the scripts set too.
    QVERIFY(code.contains(u"--scrollbar-track:#B0B0B0"_s));
}

void tst_ModernOptions::thumbStates_derivedOrSet_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The classic bar's thumb never changed under the pointer: nor does the classic look's.
    QTest::newRow("nominal: classic look keeps its face")
        << Options() << ModernScrollbarCode::standard3D(clGray) << QStringList()
        << QStringList { u"-thumb:hover"_s, u"-thumb:active"_s, u"--scrollbar-hover"_s };
    // Set colours read as 0xRRGGBB, so 0x123456 is written as #123456. In the classic look they go
    // beneath the bevel layer var(--sbe), which keeps the thumb raised in both states.
    Options set;
    set.hover = 0x123456;
    set.pressed = 0xABCDEF;
    QTest::newRow("classic look, colours set")
        << set << ModernScrollbarCode::standard3D(clGray, set)
        << QStringList { u"--scrollbar-hover:#123456"_s, u"--scrollbar-active:#ABCDEF"_s,
               u"::-webkit-scrollbar-thumb:hover{background:var(--sbe),var(--scrollbar-hover)}"_s,
               u"::-webkit-scrollbar-thumb:active{background:var(--sbe),var(--scrollbar-active)}"_s }
        << QStringList();
    // Shades over the face, so that they follow an effect: darker on a light face.
    QTest::newRow("flat look on silver: darker")
        << flat() << ModernScrollbarCode::standard3D(clSilver, flat())
        << QStringList { u"-thumb:hover{background:linear-gradient(rgba(0,0,0,.15) 0 0),"
                         u"var(--scrollbar-face)}"_s,
               u"-thumb:active{background:linear-gradient(rgba(0,0,0,.30) 0 0),"
               u"var(--scrollbar-face)}"_s }
        << QStringList { u"--scrollbar-hover"_s };
    // White at 20 percent over #000080 gives about #333399. Black would hardly show on so dark a
    // face, so the direction of the shade has to depend on the face.
    QTest::newRow("flat look on navy: lighter")
        << flat() << ModernScrollbarCode::standard3D(clNavy, flat())
        << QStringList { u"-thumb:hover{background:linear-gradient(rgba(255,255,255,.20) 0 0),"_s }
        << QStringList();
    // The two states are independent: a set hover gets its variable, while the pressed state is
    // still derived and must not leave an --scrollbar-active behind.
    Options flatSet = flat();
    flatSet.hover = 0x00FF00;
    QTest::newRow("flat look, hover set, pressed derived")
        << flatSet << ModernScrollbarCode::standard3D(clNavy, flatSet)
        << QStringList { u"-thumb:hover{background:var(--scrollbar-hover)}"_s,
               u"-thumb:active{background:linear-gradient("_s }
        << QStringList { u"--scrollbar-active"_s };
}

void tst_ModernOptions::thumbStates_derivedOrSet()
{
    QFETCH(QString, code);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    for (const QString &text : present)
        QVERIFY2(code.contains(text), qPrintable(text));
    for (const QString &text : absent)
        QVERIFY2(!code.contains(text), qPrintable(text));
}

void tst_ModernOptions::gutter_onTheScope_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("rule");
    // With every element in scope the gutter belongs in the :root rule that also declares the
    // colours, so it is reserved for the page and not for each element. With a selector it gets a
    // rule of its own.
    Options page;
    page.stableGutter = true;
    QTest::newRow("every scroller: the page's") << page << u":root{--scrollbar-face:"_s;
    Options selector = scoped(Options::Scope::Selector, u"pre"_s);
    selector.stableGutter = true;
    QTest::newRow("selector: its elements'") << selector << u":is(pre){scrollbar-gutter:stable}"_s;
}

void tst_ModernOptions::gutter_onTheScope()
{
    QFETCH(Options, options);
    QFETCH(QString, rule);
    const QString code = ModernScrollbarCode::standard3D(clGray, options);
    // Being the only occurrence, it is the one the position checks below find. They place it after
    // the start of the expected rule and before that rule's first closing brace.
    QCOMPARE(code.count(u"scrollbar-gutter:stable"_s), 1);
    const qsizetype at = code.indexOf(rule);
    QVERIFY(at >= 0);
    QVERIFY(code.indexOf(u"scrollbar-gutter:stable"_s) > at);
    QVERIFY(code.indexOf(u"scrollbar-gutter:stable"_s) < code.indexOf(u'}', at));
    options.stableGutter = false;
    QVERIFY(!ModernScrollbarCode::standard3D(clGray, options).contains(u"scrollbar-gutter"_s));
}

void tst_ModernOptions::darkScheme_secondSetUnderTheMediaQuery()
{
    const ScrollbarPartColors dark = ScrollbarColours::standard3DColors(clNavy);
    Options options;
    // The dark set needs both the option and the colours. This call has the colours without the
    // option, the one after it the option without the colours, and neither may write a media
    // query.
    QVERIFY(!ModernScrollbarCode::standard3D(clGray, options, dark).contains(u"@media"_s));
    options.darkScheme = true;
    QVERIFY(!ModernScrollbarCode::standard3D(clGray, options).contains(u"@media"_s));
    for (const Options::Look look : { Options::Look::Classic3D, Options::Look::Flat }) {
        options.look = look;
        const QString code = ModernScrollbarCode::standard3D(clGray, options, dark);
        const qsizetype media = code.indexOf(u"@media (prefers-color-scheme:dark){\r\n:root{"_s);
        QVERIFY(media > 0);
        // The light face has to come before the query and the dark one inside it. Both rules use
        // :root, and a media query adds no specificity, so in the reverse order the light colours
        // would win in dark mode too.
        QVERIFY(code.indexOf(u"--scrollbar-face:#808080"_s) < media);
        QVERIFY(code.indexOf(u"--scrollbar-face:#000080"_s, media) > media);
        QVERIFY(
            code.indexOf(
                u"--scrollbar-track:%1"_s.arg(ScrollbarColours::hexText(dark.trackTone())), media)
            > media);
        QCOMPARE(code.count(u'{'), code.count(u'}'));
    }
}

void tst_ModernOptions::firefoxTrack_isThePartChosen()
{
    Options options;
    // In scrollbar-color the thumb comes first and the track second. The face therefore stays in
    // front in all three checks, and only the second variable follows the option, whose default is
    // the track tone.
    QVERIFY(firefoxPart(ModernScrollbarCode::standard3D(clGray, options))
                .contains(u"scrollbar-color:var(--scrollbar-face) var(--scrollbar-track)"_s));
    options.firefoxTrack = Options::FirefoxTrack::DarkShadow;
    QVERIFY(firefoxPart(ModernScrollbarCode::standard3D(clGray, options))
                .contains(u"scrollbar-color:var(--scrollbar-face) var(--scrollbar-darkshadow)"_s));
    options.firefoxTrack = Options::FirefoxTrack::Highlight;
    QVERIFY(firefoxPart(ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite, options))
                .contains(u"scrollbar-color:var(--scrollbar-face) var(--scrollbar-highlight)"_s));
}

void tst_ModernOptions::firefoxPair_warnsAndOffersAReadablePart_data()
{
    // A row holds one design for each set of colours the bar can show, so a still bar has one and
    // an effect several. A warning and an offer are separate questions, hence two columns.
    QTest::addColumn<QList<ScrollbarPartColors>>("designs");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("offered");

    // A face and a track made from the same colour lie close together: gray #808080 on its track
    // #B0B0B0 reaches only about 1.8:1, well below the 3:1 wanted.
    for (const auto &[color, name] : { std::pair { clGray, "gray" }, { clSilver, "silver" },
             { clWhite, "white" }, { clYellow, "yellow" }, { clNavy, "navy" } }) {
        QTest::addRow("standard 3D %s", name)
            << QList { ScrollbarColours::standard3DColors(color) } << true << true;
    }
    // Black's checker track is light enough; its highlight is readable too.
    QTest::newRow("standard 3D black")
        << QList { ScrollbarColours::standard3DColors(clBlack) } << false << true;
    QTest::newRow("flat style: black on white, gray border")
        << QList { ScrollbarColours::flatStyleColors(clBlack, clWhite, clGray, clWhite) } << false
        << true;
    // The settings are dereferenced as soon as they are read, so the rows may only use texts that
    // FaderSettings::read() accepts.
    const auto fader = [](const char *start, const char *range, const char *step) {
        return ModernScrollbarCode::faderDesigns(*FaderSettings::read(u"13"_s,
            QString::fromLatin1(start), QString::fromLatin1(range), QString::fromLatin1(step)));
    };
    QTest::newRow("fader: Default Blue") << fader("2000050", "70", "1") << true << true;
    // Black then white: no part colour of the design is 3:1 from both faces.
    QTest::newRow("fader: black and white") << fader("0", "16777215", "16777215") << true << false;
    QTest::newRow("blinker: silver and gray") << ModernScrollbarCode::blinkerDesigns(
        *BlinkerSettings::read(u"2"_s, u"255"_s, blinkerColors({ clSilver, clGray })))
                                              << true << true;
}

void tst_ModernOptions::firefoxPair_warnsAndOffersAReadablePart()
{
    QFETCH(QList<ScrollbarPartColors>, designs);
    QFETCH(bool, warned);
    QFETCH(bool, offered);
    const QStringList warnings = FirefoxPair::warnings(designs, Options::FirefoxTrack::TrackTone);
    QCOMPARE(!warnings.isEmpty(), warned);
    if (warned)
        QVERIFY(warnings.first().contains(u"Firefox"_s) && warnings.first().contains(u"1.4.11"_s));
    // The offer is asked for even without a warning: the black design reads well on its track tone
    // and still has another part to offer.
    const std::optional<Options::FirefoxTrack> offer = FirefoxPair::readableTrack(designs);
    QCOMPARE(offer.has_value(), offered);
    if (offer) {
        // The offer is readable in every colour, and the warning goes with it.
        QVERIFY(FirefoxPair::lowestContrast(designs, *offer) >= 3.0);
        QVERIFY(FirefoxPair::warnings(designs, *offer).isEmpty());
        // Offering the track tone would be no alternative, since that is the part the warnings
        // above were asked about.
        QVERIFY(*offer != Options::FirefoxTrack::TrackTone);
    }
}

void tst_ModernOptions::firefoxPair_justBelowThreeToOne_readsSo()
{
    // White on #959595: 2.995:1, which rounded would read "3.0, below 3:1".
    ScrollbarPartColors colors = ScrollbarColours::standard3DColors(clWhite);
    // The pair compared is the face and the chosen part, so only these two are replaced and the
    // other parts keep the values made for white.
    colors.face = 0xFFFFFF;
    colors.darkShadow = 0x959595;
    const QStringList warnings
        = FirefoxPair::warnings({ colors }, Options::FirefoxTrack::DarkShadow);
    QCOMPARE(warnings.size(), 1);
    // The figure is cut after one decimal, not rounded, so a ratio that fails can never be shown
    // as 3.0.
    QVERIFY2(
        warnings.first().contains(u"contrast 2.9:1, below 3:1"_s), qPrintable(warnings.first()));
}

void tst_ModernOptions::faderDesigns_coverTheWholeRange()
{
    const auto designs = [](const char *range, const char *step) {
        return ModernScrollbarCode::faderDesigns(*FaderSettings::read(
            u"13"_s, u"2000050"_s, QString::fromLatin1(range), QString::fromLatin1(step)));
    };
    QList<ScrollbarPartColors> run = designs("70", "1");
    // A range of 70 in steps of 1 is 70 steps plus the start colour. In the same way steps of 7
    // give 10 + 1 = 11 designs, and a range and step of zero leave the start alone, without a
    // division by the step.
    QCOMPARE(run.size(), 71);
    QCOMPARE(run.first().face, WebRgb(2000050));
    QCOMPARE(run.last().face, WebRgb(2000050 + 70));
    QCOMPARE(designs("70", "7").size(), 11);
    QCOMPARE(designs("0", "0").size(), 1);
    // A long run is sampled evenly.
    run = designs("16777215", "1");
    // Taken singly this run would have 16777216 designs. The result stays near 65536, and the one
    // more allowed leaves room for an end point.
    QVERIFY(run.size() >= 65536 && run.size() <= 65537);
    // Steps of 0x400000 come round after four colours, however long the range.
    run = designs("16777216000", "4194304");
    QCOMPARE(run.size(), 4);
    // The start 2000050 is 0x1E84B2, so the faces are 0x1E84B2, 0x5E84B2, 0x9E84B2 and 0xDE84B2. A
    // fifth step would reach 0x11E84B2, which is the start again once reduced to 24 bits.
    for (qsizetype k = 0; k < run.size(); ++k)
        QCOMPARE(run[k].face, WebRgb((2000050 + k * 0x400000) % 0x1000000));
    // And so over 2^18 + 1 steps of them, too many to take each: the four, not a sample of them.
    run = designs("1099511627776", "4194304");
    // The range is 2^40 and the step 2^22, which makes 2^18 steps. Cut to 32 bits the range would
    // be 0 and leave a single design, so the arithmetic has to be wider.
    QCOMPARE(run.size(), 4);
    for (qsizetype k = 0; k < run.size(); ++k)
        QCOMPARE(run[k].face, WebRgb((2000050 + k * 0x400000) % 0x1000000));
    // A step of 2^24 shows the start colour throughout: twice, as for a moving bar.
    run = designs("50331648", "16777216");
    // The range is three times 2^24, so all four positions fall on the start colour. They shrink
    // to two designs and not to one, which keeps the run distinct from a bar with no steps.
    QCOMPARE(run.size(), 2);
    QCOMPARE(run.first().face, WebRgb(2000050));
    QCOMPARE(run.last().face, WebRgb(2000050));
}

void tst_ModernOptions::files_styleSheetAndScriptApart_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("script");
    QTest::newRow("standard 3D") << ModernScrollbarCode::standard3D(clGray) << false;
    QTest::newRow("flat look") << ModernScrollbarCode::standard3D(clGray, flat()) << false;
    QTest::newRow("fader") << modeDefaults(Mode::Fader, {}) << true;
    // Two different colours make a blinker that changes, so its code must have a script, unlike
    // the all-silver one in the last row.
    QTest::newRow("blinker: red and blue")
        << ModernScrollbarCode::blinker(u"2"_s, u"255"_s, blinkerColors({ clRed, clBlue })) << true;
    QTest::newRow("blinker: silver only, which never changes")
        << modeDefaults(Mode::Blinker, {}) << false;
}

void tst_ModernOptions::files_styleSheetAndScriptApart()
{
    QFETCH(QString, code);
    QFETCH(bool, script);
    const ModernScrollbarCode::Files files = ModernScrollbarCode::files(code);
    QVERIFY(files.css.startsWith(u":root{"_s));
    QVERIFY(files.css.endsWith(u"}\n"_s));
    // A < would mean that part of a tag was left in the style sheet when it was cut out of the
    // head code.
    QVERIFY(!files.css.contains(u'<'));
    QVERIFY(!files.css.contains(u'\r'));
    QCOMPARE(files.css.count(u'{'), files.css.count(u'}'));
    QCOMPARE(!files.script.isEmpty(), script);
    if (script) {
        QVERIFY(files.script.startsWith(u"// Scroll-bar effect."_s));
        QVERIFY(files.script.contains(u"\n(function () {\n"_s));
        QVERIFY(files.script.endsWith(u"})();\n"_s));
        QVERIFY(!files.script.contains(u'\r'));
    }
    // Joined again in their elements, they are the head code.
    QString joined = u"<style>\n"_s + files.css + u"</style>\n"_s;
    if (script)
        joined += u"<script>\n"_s + files.script + u"</script>\n"_s;
    // Only the line ends may differ, CRLF in the head code and LF in the files. Comparing the
    // whole text shows that the split neither loses nor adds a character. replace() changes its
    // string in place, so it works on a copy.
    QCOMPARE(joined, QString(code).replace(u"\r\n"_s, u"\n"_s));
}

// The tests handle only text and numbers, so a core application without a display is enough. The
// moc file is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(tst_ModernOptions)
#include "tst_modernoptions.moc"
