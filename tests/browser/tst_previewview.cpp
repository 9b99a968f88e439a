// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlinkerEffect.h"
#include "ClassicBarProbes.h"
#include "ColorInput.h"
#include "FaderEffect.h"
#include "FakePages.h"
#include "LineText.h"
#include "ModernScrollbarCode.h"
#include "PreviewCompatibilityLayer.h"
#include "PreviewSchemeHandler.h"
#include "PreviewView.h"
#include "ScrollbarColours.h"
#include "ScrollbarCssStyles.h"
#include "StyleDocument.h"
#include "ViewRetirement.h"

#include <array>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// The view's size is fixed so that the bar's parts sit at known places: the vertical bar is
// the rightmost 16 pixels, its up button the top 16 rows, the thumb right below it (the page
// is scrolled to the top) and the down button the bottom 16 rows.
constexpr int viewWidth = 320;
constexpr int viewHeight = 240;
constexpr int barLeft = viewWidth - 16;

// Set QUENDREL_PREVIEW_SHOTS to a folder to keep a grab of each rendered preview there.
void keepShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUENDREL_PREVIEW_SHOTS");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(u"preview-"_s + name + u".png"_s));
}

class ConsolePage final : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

    QStringList errors;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
        int lineNumber, const QString &sourceId) override
    {
        if (level == ErrorMessageLevel)
            errors << u"%1:%2: %3"_s.arg(sourceId).arg(lineNumber).arg(message);
    }
};

// The colours one bar is drawn with; an invalid track means the checker of face and
// highlight.
struct BarColors
{
    QColor face;
    QColor arrow;
    QColor light3d;
    QColor highlight;
    QColor shadow;
    QColor darkShadow;
    QColor track;
};

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

QString describe(const QColor &color)
{
    return color.isValid() ? color.name() : u"(checker)"_s;
}

} // namespace

Q_DECLARE_METATYPE(BarColors)

class tst_PreviewView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cssModes_drawClassicBar_data();
    void cssModes_drawClassicBar();
    void upButton_pressedGoesFlat();
    void derivedColors_data();
    void derivedColors();
    void derivedColors_matchTheSharedTable();
    void barRules_layerAndExportDrawOneBar();
    void modernCode_withoutLayer_drawsAsClassicWithLayer_data();
    void modernCode_withoutLayer_drawsAsClassicWithLayer();
    void colorValues_data();
    void colorValues();
    void fader_stepsTheBarColourOverTime();
    void blinker_cyclesThroughItsColours();
    void scriptNames_redrawAtOnce_data();
    void scriptNames_redrawAtOnce();
    void scriptNames_recolourOnlyTheCustomProperties();
    void inlineStyleAttribute_colorsThatElementsBar();
    void styleText_cascadesAsStyleSheetsDo();
    void laterLegacyColours_areDrawnAndFollowed_data();
    void laterLegacyColours_areDrawnAndFollowed();
    void pageScripts_useDocumentAll();
    void layer_leavesThePageAsItIs_data();
    void layer_leavesThePageAsItIs();
    void layer_neverEntersTheFiles();
    void inPlaceUpdate_showsWhatAFreshLoadShows_data();
    void inPlaceUpdate_showsWhatAFreshLoadShows();
    void inPlaceUpdate_keepsScrollPosition();
    void scriptModes_reload();
    void providedBytes_areLoadedInsteadOfTheFile();
    void firstDocumentWhileWarmingUp_isShownAndUpdatedInPlace_data();
    void firstDocumentWhileWarmingUp_isShownAndUpdatedInPlace();
    void hiddenView_freezesItsPage();
    void pageOfAnother_outlivesTheView();

private:
    bool loadPreview();
    bool loadFile(const QString &fileName, const QByteArray &content);
    QImage grab() { return m_view->grab().toImage(); }
    QColor pixel(int x, int y) { return grab().pixelColor(x, y); }
    QVariant evaluate(const QString &script, quint32 world = QWebEngineScript::MainWorld);
    QVariant evaluateInLayer(const QString &expression);
    // Runs a style-sheet mode's generator ("standard3d", "flat", "advanced3d") and sets the
    // preview colours.
    void generate(const QString &mode, const QList<TColor> &inputs, TColor background, TColor text);
    // Compares every part of the bar whose up button starts at (left, top) and whose track
    // passes (left, trackRow); records the first difference in m_mismatch.
    bool barMatches(const QImage &image, int left, int top, int trackRow, const BarColors &colors);

    QTemporaryDir *m_dir = nullptr;
    StyleDocument *m_document = nullptr;
    PreviewView *m_view = nullptr;
    ConsolePage *m_page = nullptr;
    QString m_mismatch;
};

void tst_PreviewView::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_document = new StyleDocument(m_dir->path());
    m_view = new PreviewView;
    m_page = new ConsolePage(QWebEngineProfile::defaultProfile(), m_view);
    m_view->setPage(m_page);
    m_view->resize(viewWidth, viewHeight);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    ColorValueInput background(clWhite);
    ColorValueInput text(clBlack);
    m_document->applyPreviewColors(background, text);
}

void tst_PreviewView::cleanup()
{
    // The layer must never show in the page's console.
    const QStringList errors = m_page ? m_page->errors : QStringList();
    retire(m_view);
    m_view = nullptr;
    m_page = nullptr;
    delete m_document;
    m_document = nullptr;
    delete m_dir;
    m_dir = nullptr;
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
}

bool tst_PreviewView::loadPreview()
{
    m_document->setPreviewBrowser(m_view);
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    m_document->flushPreview();
    return loaded.wait(20000) && loaded.first().first().toBool();
}

bool tst_PreviewView::loadFile(const QString &fileName, const QByteArray &content)
{
    const QString path = m_dir->filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    m_view->navigate(path);
    return loaded.wait(20000) && loaded.first().first().toBool();
}

QVariant tst_PreviewView::evaluate(const QString &script, quint32 world)
{
    QVariant result;
    bool done = false;
    m_page->runJavaScript(script, world, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return u"(no answer)"_s;
    return result;
}

// Runs the layer's script in a world of its own with an exports object, which makes it hand
// out its pure functions instead of installing itself, then evaluates `expression` there.
QVariant tst_PreviewView::evaluateInLayer(const QString &expression)
{
    const QString source = PreviewCompatibilityLayer::scriptSource();
    if (source.isEmpty())
        return u"(no layer script)"_s;
    return evaluate(u"var quendrelLegacyLayerExports = {};\n"_s + source
            + u"\n;(function (layer) { return "_s + expression
            + u"; })(quendrelLegacyLayerExports)"_s,
        QWebEngineScript::ApplicationWorld);
}

bool tst_PreviewView::barMatches(
    const QImage &image, int left, int top, int trackRow, const BarColors &colors)
{
    using ClassicBarProbes::Part;
    const auto colourOf = [&colors](Part part) {
        switch (part) {
        case Part::Face:
            return colors.face;
        case Part::Arrow:
            return colors.arrow;
        case Part::Light3d:
            return colors.light3d;
        case Part::Highlight:
            return colors.highlight;
        case Part::Shadow:
            return colors.shadow;
        case Part::DarkShadow:
            return colors.darkShadow;
        }
        return QColor();
    };
    for (const ClassicBarProbes::Probe &probe : ClassicBarProbes::upper) {
        const int x = left + probe.dx;
        const int y = top + probe.dy;
        const QColor actual = image.pixelColor(x, y);
        const QColor expected = colourOf(probe.part);
        if (actual != expected) {
            m_mismatch = u"%1 at (%2, %3): %4, expected %5"_s.arg(QLatin1StringView(probe.name))
                             .arg(x)
                             .arg(y)
                             .arg(actual.name(), expected.name());
            return false;
        }
    }
    const QColor a = image.pixelColor(left + 7, trackRow);
    const QColor b = image.pixelColor(left + 8, trackRow);
    const QColor below = image.pixelColor(left + 7, trackRow + 1);
    // An invalid track colour stands for the checker of face and highlight.
    if (!ClassicBarProbes::trackMatches(a, b, below,
            colors.track.isValid() ? &colors.track : nullptr, colors.face, colors.highlight)) {
        m_mismatch
            = u"track at (%1, %2): %3 %4 / %5, expected %6"_s.arg(left + 7).arg(trackRow).arg(
                a.name(), b.name(), below.name(), describe(colors.track));
        return false;
    }
    m_mismatch.clear();
    return true;
}

// ---- The three style-sheet modes -----------------------------------------------------------

void tst_PreviewView::cssModes_drawClassicBar_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<TColor>>("inputs");
    QTest::addColumn<BarColors>("expected");

    // Standard 3D: one base colour, the others derived (see derivedColors for the formula),
    // the track the checker of face and highlight.
    QTest::newRow("standard 3D: page default gray")
        << u"standard3d"_s << QList<TColor> { clGray }
        << BarColors { rgb(0x808080), rgb(0x000000), rgb(0xA0A0A0), rgb(0xDFDFDF), rgb(0x4D4D4D),
               rgb(0x202020), {} };
    QTest::newRow("standard 3D: red") << u"standard3d"_s << QList<TColor> { clRed }
                                      << BarColors { rgb(0xFF0000), rgb(0x000000), rgb(0xFF4040),
                                             rgb(0xFFBFBF), rgb(0x990000), rgb(0x400000), {} };
    QTest::newRow("standard 3D: black") << u"standard3d"_s << QList<TColor> { clBlack }
                                        << BarColors { rgb(0x000000), rgb(0xFFFFFF), rgb(0x404040),
                                               rgb(0xBFBFBF), rgb(0x000000), rgb(0x000000), {} };

    // Flat Style: color, trackbar, border, arrow.
    QTest::newRow("flat style: page defaults")
        << u"flat"_s << QList<TColor> { clRed, clSilver, clWhite, clWhite }
        << BarColors { rgb(0xFF0000), rgb(0xFFFFFF), rgb(0xFF0000), rgb(0xFFFFFF), rgb(0xFFFFFF),
               rgb(0xFF0000), rgb(0xC0C0C0) };
    QTest::newRow("flat style: navy, yellow, aqua, lime")
        << u"flat"_s << QList<TColor> { clNavy, clYellow, clAqua, clLime }
        << BarColors { rgb(0x000080), rgb(0x00FF00), rgb(0x000080), rgb(0x00FFFF), rgb(0x00FFFF),
               rgb(0x000080), rgb(0xFFFF00) };

    // Advanced 3D: face, trackbar, 3D-light, arrow, highlight, shadow, 3D-shadow.
    QTest::newRow("advanced 3D: page defaults")
        << u"advanced3d"_s
        << QList<TColor> { clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen }
        << BarColors { rgb(0xC0C0C0), rgb(0xFF0000), rgb(0x000000), rgb(0xC0DCC0), rgb(0x00FFFF),
               rgb(0x008000), rgb(0x808080) };
    QTest::newRow("advanced 3D: seven other colours")
        << u"advanced3d"_s
        << QList<TColor> { clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon }
        << BarColors { rgb(0xFFFBF0), rgb(0x0000FF), rgb(0xFFFF00), rgb(0xFF00FF), rgb(0x008080),
               rgb(0x800000), rgb(0x800080) };
}

void tst_PreviewView::cssModes_drawClassicBar()
{
    QFETCH(QString, mode);
    QFETCH(QList<TColor>, inputs);
    QFETCH(BarColors, expected);

    std::vector<ColorValueInput> in;
    for (TColor color : inputs)
        in.emplace_back(color);
    if (mode == u"standard3d") {
        ScrollbarCssStyles::standard3DGenerate(*m_document, in[0]);
    } else if (mode == u"flat") {
        ScrollbarCssStyles::flatStyleGenerate(*m_document, { in[0], in[1], in[2], in[3] });
    } else {
        ScrollbarCssStyles::advanced3DGenerate(
            *m_document, { in[0], in[1], in[2], in[3], in[4], in[5], in[6] });
    }
    const QString head = m_document->head().text();
    QVERIFY(loadPreview());

    QTRY_VERIFY2_WITH_TIMEOUT(
        barMatches(grab(), barLeft, 0, viewHeight - 20, expected), qPrintable(m_mismatch), 10000);
    // The down button at the other end wears the same colours, glyph pointing down.
    const QImage image = grab();
    QCOMPARE(image.pixelColor(barLeft + 7, viewHeight - 16 + 9), expected.arrow);
    QCOMPARE(image.pixelColor(barLeft + 4, viewHeight - 16 + 6), expected.arrow);
    QCOMPARE(image.pixelColor(barLeft + 4, viewHeight - 16 + 9), expected.face);
    QCOMPARE(image.pixelColor(barLeft + 15, viewHeight - 1), expected.darkShadow);
    // The generated code itself is what the generator wrote: the layer adds nothing to it.
    QCOMPARE(m_document->head().text(), head);
    QString name = QString::fromLatin1(QTest::currentDataTag()).toLower();
    name.replace(QRegularExpression(u"[^a-z0-9]+"_s), u"-"_s);
    keepShot(image, name);
}

void tst_PreviewView::upButton_pressedGoesFlat()
{
    ColorValueInput overall(clRed);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    QVERIFY(loadPreview());
    const BarColors raised { rgb(0xFF0000), rgb(0x000000), rgb(0xFF4040), rgb(0xFFBFBF),
        rgb(0x990000), rgb(0x400000), {} };
    QTRY_VERIFY2_WITH_TIMEOUT(
        barMatches(grab(), barLeft, 0, viewHeight - 20, raised), qPrintable(m_mismatch), 10000);

    // Held down, the button is flat: one ring of shadow, face inside, the glyph one pixel
    // down and right.
    QWidget *input = m_view->focusProxy();
    QVERIFY(input);
    QTest::mousePress(input, Qt::LeftButton, {}, QPoint(barLeft + 7, 7));
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft, 5), rgb(0x990000), 5000);
    const QImage pressed = grab();
    QCOMPARE(pressed.pixelColor(barLeft + 5, 0), rgb(0x990000));
    QCOMPARE(pressed.pixelColor(barLeft + 15, 5), rgb(0x990000));
    QCOMPARE(pressed.pixelColor(barLeft + 5, 15), rgb(0x990000));
    QCOMPARE(pressed.pixelColor(barLeft + 1, 5), rgb(0xFF0000));
    QCOMPARE(pressed.pixelColor(barLeft + 8, 7), rgb(0x000000));
    QCOMPARE(pressed.pixelColor(barLeft + 7, 6), rgb(0xFF0000));
    QCOMPARE(pressed.pixelColor(barLeft + 11, 10), rgb(0x000000));

    QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(barLeft + 7, 7));
    QTRY_VERIFY2_WITH_TIMEOUT(
        barMatches(grab(), barLeft, 0, viewHeight - 20, raised), qPrintable(m_mismatch), 5000);
}

// ---- Derived colours and colour values, through the layer's own functions -------------------

void tst_PreviewView::derivedColors_data()
{
    // The base colour's HLS luminance L moves; hue and saturation stay:
    // 3D-light L + (1 - L) / 4, highlight L + (1 - L) * 3 / 4, shadow L * 3 / 5,
    // 3D-shadow L / 4; the arrow is black on a light face, white on a dark one.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("expected"); // 3dlight, highlight, shadow, darkshadow, arrow

    QTest::newRow("black: only the lit rings can move")
        << u"000000"_s
        << QStringList { u"#404040"_s, u"#bfbfbf"_s, u"#000000"_s, u"#000000"_s, u"#ffffff"_s };
    QTest::newRow("white: only the shaded rings can move")
        << u"ffffff"_s
        << QStringList { u"#ffffff"_s, u"#ffffff"_s, u"#999999"_s, u"#404040"_s, u"#000000"_s };
    QTest::newRow("saturated red keeps its hue")
        << u"ff0000"_s
        << QStringList { u"#ff4040"_s, u"#ffbfbf"_s, u"#990000"_s, u"#400000"_s, u"#000000"_s };
    QTest::newRow("mid gray") << u"808080"_s
                              << QStringList { u"#a0a0a0"_s, u"#dfdfdf"_s, u"#4d4d4d"_s,
                                     u"#202020"_s, u"#000000"_s };
    QTest::newRow("silver, the classic face")
        << u"c0c0c0"_s
        << QStringList { u"#d0d0d0"_s, u"#efefef"_s, u"#737373"_s, u"#303030"_s, u"#000000"_s };
    QTest::newRow("Fader's \"Quick Green\" start, a dark face")
        << u"0b8763"_s
        << QStringList { u"#12dba1"_s, u"#abf8e2"_s, u"#07513b"_s, u"#032219"_s, u"#ffffff"_s };
}

void tst_PreviewView::derivedColors()
{
    QFETCH(QString, base);
    QFETCH(QStringList, expected);
    QVERIFY(loadPreview());
    const QVariant result = evaluateInLayer(
        u"(function () { const d = layer.deriveColours(0x%1); return [d.face, d['3dlight'], "
        "d.highlight, d.shadow, d.darkshadow, d.arrow].map(layer.hex); })()"_s.arg(base));
    QCOMPARE(result.toStringList(), QStringList { u"#"_s + base } + expected);
}

void tst_PreviewView::derivedColors_matchTheSharedTable()
{
    // The same table the program's own derivation is checked against.
    QFile file(QStringLiteral(QUENDREL_TEST_DATA "/derived-colours.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray cases
        = QJsonDocument::fromJson(file.readAll()).object().value(u"cases"_s).toArray();
    QVERIFY(cases.size() >= 6);
    QStringList bases;
    QStringList expected;
    for (const QJsonValue &value : cases) {
        const QJsonObject row = value.toObject();
        bases << u"0x"_s + row.value(u"base"_s).toString();
        QStringList parts;
        for (const QString &part : { u"base"_s, u"3dlight"_s, u"highlight"_s, u"shadow"_s,
                 u"darkshadow"_s, u"arrow"_s, u"checker"_s })
            parts << row.value(part).toString().toLower();
        expected << parts.join(u' ');
    }
    QVERIFY(loadPreview());
    const QVariant result = evaluateInLayer(
        u"[%1].map(function (base) { "
        "const d = layer.deriveColours(base); "
        "return [d.face, d['3dlight'], d.highlight, d.shadow, "
        "d.darkshadow, d.arrow, layer.checkerTone(d.face, "
        "d.highlight)].map(layer.hex).join(' ').replace(/#/g, ''); })"_s.arg(bases.join(u", "_s)));
    const QStringList actual = result.toStringList();
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(actual[i], expected[i]);
}

namespace {

// Splits at the commas (or another separator) outside parentheses.
QStringList topLevelSplit(const QString &text, QChar separator)
{
    QStringList parts;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')')
            --depth;
        else if (text[i] == separator && depth == 0) {
            parts << text.mid(from, i - from);
            from = i + 1;
        }
    }
    parts << text.mid(from);
    return parts;
}

// One background layer as (colour, position, size), whichever way it is written: a solid
// gradient of a part's custom property, placed with keywords or numbers.
QString canonicalLayer(QString layer)
{
    static const QRegularExpression solid(
        u"(?:linear|conic)-gradient\\((var\\(--[a-z0-9-]+\\))(?:,\\s*var\\([^)]*\\)|[^)]*)\\)"_s);
    const QRegularExpressionMatch colour = solid.match(layer);
    if (!colour.hasMatch())
        return layer.simplified();
    layer.remove(colour.capturedStart(), colour.capturedLength());
    layer.remove(u"no-repeat"_s);
    const qsizetype slash = layer.indexOf(u'/');
    QString at = layer.left(slash).simplified();
    const QString size = layer.mid(slash + 1).simplified();
    static const QList<std::pair<QString, QString>> positions {
        { u"left top"_s, u"0 0"_s },
        { u"right top"_s, u"100% 0"_s },
        { u"left bottom"_s, u"0 100%"_s },
    };
    for (const auto &[keywords, numbers] : positions) {
        if (at == keywords)
            at = numbers;
    }
    at.replace(QRegularExpression(u"^left (\\S+) top (\\S+)$"_s), u"\\1 \\2"_s);
    at.replace(QRegularExpression(u"\\b0px\\b"_s), u"0"_s);
    return colour.captured(1) + u" @ "_s + at + u" / "_s + size;
}

// The declarations of every ::-webkit-scrollbar rule by the part and state it styles, the
// layers of each background one by one, the custom properties that stand for layers put in.
QMap<QString, QString> barDeclarations(const QString &css)
{
    QMap<QString, QString> macros;
    QMap<QString, QString> declarations;
    for (QString rule : css.split(u'}', Qt::SkipEmptyParts)) {
        const qsizetype open = rule.indexOf(u'{');
        if (open < 0)
            continue;
        const QString selectors = rule.left(open).trimmed();
        for (const QString &declaration : rule.mid(open + 1).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = declaration.indexOf(u':');
            const QString name = declaration.left(colon).trimmed();
            QString value = declaration.mid(colon + 1).trimmed();
            // Layers named once: expanded where they are used.
            for (int round = 0; round < 4; ++round) {
                for (auto it = macros.cbegin(); it != macros.cend(); ++it)
                    value.replace(u"var(%1)"_s.arg(it.key()), it.value());
            }
            if (name.startsWith(u"--sb"_s)) {
                macros.insert(name, value);
                continue;
            }
            if (!selectors.contains(u"::-webkit-scrollbar"_s))
                continue;
            if (name == u"background") {
                QStringList layers;
                for (const QString &layer : topLevelSplit(value, u','))
                    layers << canonicalLayer(layer);
                value = layers.join(u" | "_s);
            }
            for (QString selector : topLevelSplit(selectors, u',')) {
                // The part and its state alone: without the subject, and with the doubled
                // buttons hidden a shown button is known by its end of the bar.
                selector = selector.mid(selector.indexOf(u"::"_s)).trimmed();
                QStringList states = selector.split(u':', Qt::SkipEmptyParts);
                const bool hidden = name == u"display";
                for (const QString &gone : hidden ? QStringList { u"vertical"_s, u"horizontal"_s }
                                                  : QStringList { u"decrement"_s, u"increment"_s })
                    states.removeAll(gone);
                declarations.insert(states.join(u':') + u' ' + name, value);
            }
        }
    }
    return declarations;
}

} // namespace

// The preview's layer and the modern export write the bar's rules each in its own way (its own
// custom properties, the export's layers named once and its rules merged, declarations in their
// own order) from the one geometry table: apart from that, every declaration of the layer's bar
// is the export's.
void tst_PreviewView::barRules_layerAndExportDrawOneBar()
{
    QVERIFY(loadPreview());
    QString layerRules = evaluateInLayer(u"layer.barRules(['html', 'body'])"_s).toString();
    ModernOptions pageOnly;
    pageOnly.scope = ModernOptions::Scope::PageOnly;
    const QString exported = ModernScrollbarCode::standard3D(clTeal, pageOnly);
    // The layer's checker cells are the face and highlight properties of the export.
    layerRules.replace(u"--quendrel-bar-track-odd"_s, u"--scrollbar-face"_s);
    layerRules.replace(u"--quendrel-bar-track-even"_s, u"--scrollbar-highlight"_s);
    layerRules.replace(u"--quendrel-bar-"_s, u"--scrollbar-"_s);
    const QMap<QString, QString> ours = barDeclarations(layerRules);
    const QMap<QString, QString> theirs
        = barDeclarations(exported.left(exported.indexOf(u"@supports"_s)));
    QVERIFY2(ours.size() > 10, qPrintable(layerRules));
    for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
        QVERIFY2(theirs.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(theirs.value(it.key()), it.value());
    }
}

// The modern export in this engine without the layer draws the same bar, pixel for pixel, as
// the classic code with the layer.
void tst_PreviewView::modernCode_withoutLayer_drawsAsClassicWithLayer_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("standard 3D") << u"standard3d"_s;
    QTest::newRow("flat style") << u"flat"_s;
    QTest::newRow("advanced 3D") << u"advanced3d"_s;
}

void tst_PreviewView::modernCode_withoutLayer_drawsAsClassicWithLayer()
{
    QFETCH(QString, mode);
    QString modern;
    TColor face = clTeal;
    if (mode == u"standard3d") {
        ColorValueInput overall(clTeal);
        ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
        modern = ModernScrollbarCode::standard3D(clTeal);
    } else if (mode == u"flat") {
        ColorValueInput color(clNavy), track(clYellow), border(clAqua), arrow(clLime);
        ScrollbarCssStyles::flatStyleGenerate(*m_document, { color, track, border, arrow });
        modern = ModernScrollbarCode::flatStyle(clNavy, clYellow, clAqua, clLime);
        face = clNavy;
    } else {
        std::array<ColorValueInput, 7> in { ColorValueInput(clCream), ColorValueInput(clPurple),
            ColorValueInput(clYellow), ColorValueInput(clBlue), ColorValueInput(clFuchsia),
            ColorValueInput(clTeal), ColorValueInput(clMaroon) };
        ScrollbarCssStyles::advanced3DGenerate(
            *m_document, { in[0], in[1], in[2], in[3], in[4], in[5], in[6] });
        modern = ModernScrollbarCode::advanced3D(
            clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon);
        face = clCream;
    }
    QVERIFY(loadPreview());
    // Wait for the layer's first frame: the face is no longer the engine's own bar.
    QTRY_VERIFY_WITH_TIMEOUT(
        pixel(barLeft + 3, 3) == QColor::fromRgb(ScrollbarColours::rgbOf(face)), 10000);
    const QImage classic
        = grab().copy(barLeft, 0, 16, viewHeight).convertToFormat(QImage::Format_RGB32);

    // A profile of its own: no layer there.
    QWebEngineProfile profile;
    QVERIFY(profile.scripts()->find(PreviewCompatibilityLayer::scriptName()).isEmpty());
    QWebEngineView view;
    auto *page = new ConsolePage(&profile, &view);
    view.setPage(page);
    view.resize(viewWidth, viewHeight);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString path = m_dir->filePath(u"modern.html"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((
        u"<html><head>"_s + modern + u"</head>"_s + m_document->body().text() + u"</body></html>"_s)
                   .toUtf8());
    file.close();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(path));
    QVERIFY(loaded.wait(20000));
    QString difference;
    const auto same = [&] {
        const QImage modernBar = view.grab()
                                     .toImage()
                                     .copy(barLeft, 0, 16, viewHeight)
                                     .convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < classic.height(); ++y) {
            for (int x = 0; x < classic.width(); ++x) {
                if (modernBar.pixel(x, y) != classic.pixel(x, y)) {
                    difference = u"(%1, %2): modern %3, classic %4"_s.arg(x).arg(y).arg(
                        modernBar.pixelColor(x, y).name(), classic.pixelColor(x, y).name());
                    return false;
                }
            }
        }
        return true;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(same(), qPrintable(difference), 10000);
    QVERIFY2(page->errors.isEmpty(), qPrintable(page->errors.join(u'\n')));
}

void tst_PreviewView::colorValues_data()
{
    QTest::addColumn<QString>("value"); // a JavaScript expression
    QTest::addColumn<QString>("expected"); // empty: not a colour

    QTest::newRow("as generated: six digits without '#'") << u"'C0C0C0'"_s << u"#c0c0c0"_s;
    QTest::newRow("six digits with '#'") << u"'#1E84B2'"_s << u"#1e84b2"_s;
    QTest::newRow("three digits") << u"'#0f8'"_s << u"#00ff88"_s;
    QTest::newRow("colour name, any case") << u"'NaVy'"_s << u"#000080"_s;
    QTest::newRow("functional notation") << u"'rgb(1, 2, 3)'"_s << u"#010203"_s;
    QTest::newRow("number as the Fader assigns it") << u"2000050"_s << u"#1e84b2"_s;
    QTest::newRow("number written as text") << u"'2000050'"_s << u"#1e84b2"_s;
    QTest::newRow("six decimal digits read as hex text") << u"'755555'"_s << u"#755555"_s;
    QTest::newRow("number past white keeps its low 24 bits") << u"0x1000010"_s << u"#000010"_s;
    QTest::newRow("robustness: not a colour") << u"'nonsense'"_s << QString();
    QTest::newRow("robustness: empty") << u"''"_s << QString();
    QTest::newRow("robustness: negative number") << u"-5"_s << QString();
}

void tst_PreviewView::colorValues()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QVERIFY(loadPreview());
    const QVariant result = evaluateInLayer(
        u"(function () { const c = layer.parseColour(%1); return c === null ? '' : layer.hex(c); })()"_s
            .arg(value));
    QCOMPARE(result.toString(), expected);
}

// ---- The script modes ----------------------------------------------------------------------

void tst_PreviewView::fader_stepsTheBarColourOverTime()
{
    FakeFaderPage page(*m_document);
    const FaderPreset &defaultBlue = FaderEffect::presets[0];
    QCOMPARE(QLatin1StringView(defaultBlue.caption), "Default Blue"_L1);
    FaderEffect::applyPreset(page, defaultBlue);
    QVERIFY(loadPreview());

    // The script steps the number from 2000050 (0x1E84B2) by 1 every 13 ms up to 2000120 and
    // wraps: the face, read back as a number, walks through that range.
    const int start = 2000050;
    const int end = start + 70;
    QSet<int> seen;
    QString outside;
    QImage last;
    const auto sample = [&] {
        last = grab();
        const int face = int(last.pixel(barLeft + 7, 16 + 4) & 0xFFFFFF);
        const int light = int(last.pixel(barLeft + 1, 5) & 0xFFFFFF);
        if (face >= start && face <= end) {
            seen.insert(face);
            // The whole bar follows the base colour: the highlight ring is lighter than the face.
            if (qGray(QRgb(light)) <= qGray(QRgb(face)))
                outside
                    = u"highlight %1 not lighter than face %2"_s.arg(light, 6, 16).arg(face, 6, 16);
        } else if (!seen.isEmpty()) {
            outside = u"face %1 outside the Fader's range"_s.arg(face, 6, 16);
        }
        return seen.size() >= 4 || !outside.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(sample(), 10000);
    QVERIFY2(outside.isEmpty(), qPrintable(outside));
    keepShot(last, u"fader"_s);
}

void tst_PreviewView::blinker_cyclesThroughItsColours()
{
    FakeBlinkerPage page;
    page.colors[0].setColorValue(clRed);
    page.colors[1].setColorValue(clBlue);
    page.interval = u"150"_s;
    BlinkerEffect::generate(*m_document, page);
    QVERIFY(m_document->head().text().contains(u"scrollbarBaseColor = \"FF0000\""_s));
    QVERIFY(loadPreview());

    // Red and blue in turn, each with its own derived rings (highlight FFBFBF / BFBFFF).
    bool sawRed = false;
    bool sawBlue = false;
    QString wrong;
    QImage redShot;
    const auto sample = [&] {
        const QImage image = grab();
        const QColor face = image.pixelColor(barLeft + 7, 16 + 4);
        const QColor highlight = image.pixelColor(barLeft + 1, 5);
        if (face == rgb(0xFF0000)) {
            sawRed = true;
            redShot = image;
            if (highlight != rgb(0xFFBFBF))
                wrong = u"red face with highlight "_s + highlight.name();
        } else if (face == rgb(0x0000FF)) {
            sawBlue = true;
            if (highlight != rgb(0xBFBFFF))
                wrong = u"blue face with highlight "_s + highlight.name();
        } else if (sawRed || sawBlue) {
            wrong = u"face "_s + face.name() + u" is none of the Blinker's colours"_s;
        }
        return (sawRed && sawBlue) || !wrong.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(sample(), 10000);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    keepShot(redShot, u"blinker"_s);
}

void tst_PreviewView::scriptNames_redrawAtOnce_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("part"); // which pixel to read
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<QString>("readBack"); // what the style name then reads

    QTest::newRow("body base, a number as the Fader writes")
        << u"document.body.style.scrollbarBaseColor = 2000050"_s << u"face"_s << rgb(0x1E84B2)
        << u"document.body.style.scrollbarBaseColor=#1e84b2"_s;
    QTest::newRow("body base, a text as the Blinker writes")
        << u"document.body.style.scrollbarBaseColor = \"C0C0C0\""_s << u"face"_s << rgb(0xC0C0C0)
        << u"document.body.style.scrollbarBaseColor=#c0c0c0"_s;
    QTest::newRow("body face") << u"document.body.style.scrollbarFaceColor = '#00FF00'"_s
                               << u"face"_s << rgb(0x00FF00)
                               << u"document.body.style.scrollbarFaceColor=#00ff00"_s;
    QTest::newRow("body track") << u"document.body.style.scrollbarTrackColor = 'navy'"_s
                                << u"track"_s << rgb(0x000080)
                                << u"document.body.style.scrollbarBaseColor="_s;
    QTest::newRow("body 3D-light")
        << u"document.body.style.scrollbar3dLightColor = 'FF00FF'"_s << u"light3d"_s
        << rgb(0xFF00FF) << u"document.body.style.scrollbar3dLightColor=#ff00ff"_s;
    QTest::newRow("body arrow") << u"document.body.style.scrollbarArrowColor = 255"_s << u"arrow"_s
                                << rgb(0x0000FF)
                                << u"document.body.style.scrollbarArrowColor=#0000ff"_s;
    QTest::newRow("body highlight")
        << u"document.body.style.scrollbarHighlightColor = 'red'"_s << u"highlight"_s
        << rgb(0xFF0000) << u"document.body.style.scrollbarHighlightColor=#ff0000"_s;
    QTest::newRow("body shadow") << u"document.body.style.scrollbarShadowColor = '#123456'"_s
                                 << u"shadow"_s << rgb(0x123456)
                                 << u"document.body.style.scrollbarShadowColor=#123456"_s;
    QTest::newRow("body 3D-shadow")
        << u"document.body.style.scrollbarDarkShadowColor = 'aqua'"_s << u"darkShadow"_s
        << rgb(0x00FFFF) << u"document.body.style.scrollbarDarkShadowColor=#00ffff"_s;
    QTest::newRow("html base") << u"document.documentElement.style.scrollbarBaseColor = 'FF0000'"_s
                               << u"face"_s << rgb(0xFF0000)
                               << u"document.documentElement.style.scrollbarBaseColor=#ff0000"_s;
    QTest::newRow("html arrow") << u"document.documentElement.style.scrollbarArrowColor = 'lime'"_s
                                << u"arrow"_s << rgb(0x00FF00)
                                << u"document.body.style.scrollbarArrowColor="_s;
    QTest::newRow("robustness: a later invalid value keeps the colour")
        << u"document.body.style.scrollbarFaceColor = 'FF00FF'; "
           "document.body.style.scrollbarFaceColor = 'no colour'"_s
        << u"face"_s << rgb(0xFF00FF) << u"document.body.style.scrollbarFaceColor=#ff00ff"_s;
}

void tst_PreviewView::scriptNames_redrawAtOnce()
{
    QFETCH(QString, assignment);
    QFETCH(QString, part);
    QFETCH(QColor, expected);
    QFETCH(QString, readBack);

    // The start preview: no colours in the code, only the engine's own bar.
    m_document->buildStartPreview();
    QVERIFY(loadPreview());
    QVERIFY(evaluate(u"document.adoptedStyleSheets.length"_s).toInt() == 0);

    const QHash<QString, QPoint> where {
        { u"face"_s, { barLeft + 3, 3 } },
        { u"arrow"_s, { barLeft + 7, 8 } },
        { u"light3d"_s, { barLeft, 5 } },
        { u"highlight"_s, { barLeft + 1, 5 } },
        { u"shadow"_s, { barLeft + 14, 5 } },
        { u"darkShadow"_s, { barLeft + 15, 5 } },
        { u"track"_s, { barLeft + 7, viewHeight - 20 } },
    };
    const QPoint at = where.value(part);
    // The page's script runs and the next frame already shows the colour; the bar is redrawn
    // without any reload or further event from the page.
    const int navigations = m_view->navigationCount();
    evaluate(assignment);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(at.x(), at.y()), expected, 5000);
    QCOMPARE(m_view->navigationCount(), navigations);

    const QString name = readBack.section(u'=', 0, 0);
    QCOMPARE(name + u'=' + evaluate(name).toString(), readBack);
}

void tst_PreviewView::scriptNames_recolourOnlyTheCustomProperties()
{
    m_document->buildStartPreview();
    QVERIFY(loadPreview());
    evaluate(u"document.body.style.scrollbarBaseColor = 'FF0000'"_s);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft + 3, 3), rgb(0xFF0000), 5000);

    // The drawing rules hold no images (nothing to decode per colour) and take the colours
    // from custom properties; the first rule holds the body bar's colours.
    const QString rules = u"Array.from(document.adoptedStyleSheets[1].cssRules)"_s;
    QCOMPARE(evaluate(rules + u".some(r => r.cssText.includes('url('))"_s).toBool(), false);
    QVERIFY(evaluate(rules + u"[0].cssText"_s).toString().contains(u"#ff0000"_s));
    // Kept in a world of the tests' own, where the page cannot see it.
    evaluate(u"window.drawn = "_s + rules + u"; window.drawn.length"_s,
        QWebEngineScript::ApplicationWorld);

    // A timer's next step changes only the colours: the rules stay the same objects.
    evaluate(u"document.body.style.scrollbarBaseColor = 255"_s);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft + 3, 3), rgb(0x0000FF), 5000);
    QCOMPARE(evaluate(rules + u".every((r, i) => r === window.drawn[i]) && "_s + rules
                     + u".length === window.drawn.length"_s,
                 QWebEngineScript::ApplicationWorld)
                 .toBool(),
        true);
    const QString colours = evaluate(rules + u"[0].cssText"_s).toString();
    QVERIFY2(
        colours.contains(u"#0000ff"_s) && !colours.contains(u"#ff0000"_s), qPrintable(colours));
    QCOMPARE(pixel(barLeft + 1, 5), rgb(0xBFBFFF));
}

void tst_PreviewView::inlineStyleAttribute_colorsThatElementsBar()
{
    const QString style = u"width:120px;height:100px;overflow:scroll;margin:0;"
                          "scrollbar-face-color:FF0000;SCROLLBAR-ARROW-COLOR: #0000ff ;"
                          "scrollbar-track-color:yellow"_s;
    const QByteArray page = (u"<html><body style=\"margin:0\"><div id=box style=\""_s + style
        + u"\"><div style=\"height:1000px;width:1000px\">x</div></div></body></html>"_s)
                                .toLatin1();
    QVERIFY(loadFile(u"inline.htm"_s, page));

    // The box's own vertical bar: at its right edge, above the horizontal bar. Parts the
    // attribute leaves out wear the classic system colours.
    const BarColors expected { rgb(0xFF0000), rgb(0x0000FF), rgb(0xDFDFDF), rgb(0xFFFFFF),
        rgb(0x808080), rgb(0x000000), rgb(0xFFFF00) };
    QTRY_VERIFY2_WITH_TIMEOUT(barMatches(grab(), 120 - 16, 0, 100 - 16 - 16 - 3, expected),
        qPrintable(m_mismatch), 10000);
    // The page's own bar stays the engine's: nothing else on the page asked for colours.
    QVERIFY(grab().pixelColor(barLeft + 3, 3) != rgb(0xFF0000));

    // The attribute is untouched, and the style name reads what it says.
    keepShot(grab(), u"inline-style"_s);
    QCOMPARE(evaluate(u"document.getElementById('box').getAttribute('style')"_s).toString(), style);
    QCOMPARE(evaluate(u"document.getElementById('box').style.scrollbarFaceColor"_s).toString(),
        u"#ff0000"_s);

    // A script may recolour the box through its style object.
    evaluate(u"document.getElementById('box').style.scrollbarFaceColor = 'lime'"_s);
    QTRY_COMPARE_WITH_TIMEOUT(grab().pixelColor(120 - 16 + 3, 3), rgb(0x00FF00), 5000);
    QCOMPARE(evaluate(u"document.getElementById('box').getAttribute('style')"_s).toString(), style);
}

void tst_PreviewView::styleText_cascadesAsStyleSheetsDo()
{
    const QByteArray page = R"(<html><head><style type="text/css"><!--
/* BODY { scrollbar-face-color: blue } */
@media print { BODY { scrollbar-face-color: yellow } }
@media screen { BODY { scrollbar-shadow-color: #00FFFF } }
html body { scrollbar-arrow-color: red }
BODY { scrollbar-arrow-color: blue; scrollbar-face-color: #00ff00 }
BODY { scrollbar-face-color: not-a-colour; scrollbar-highlight-color: "oops" }
--></style><style media="print">BODY { scrollbar-face-color: black }</style></head>
<body style="scrollbar-darkshadow-color: 800000"><div style="height:2000px">x</div></body></html>)";
    QVERIFY(loadFile(u"cascade.htm"_s, page));
    // The commented, print-only and invalid declarations drop out; the more specific rule
    // wins the arrow; the style attribute adds the 3D-shadow; the rest are system colours.
    const BarColors expected { rgb(0x00FF00), rgb(0xFF0000), rgb(0xDFDFDF), rgb(0xFFFFFF),
        rgb(0x00FFFF), rgb(0x800000), {} };
    QTRY_VERIFY2_WITH_TIMEOUT(
        barMatches(grab(), barLeft, 0, viewHeight - 20, expected), qPrintable(m_mismatch), 10000);

    // Later changes of the page's style text redraw the bar.
    evaluate(u"document.querySelector('style').textContent = "
             "'BODY { scrollbar-base-color: #FF0000 }'"_s);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft + 3, 3), rgb(0xFF0000), 5000);
    QCOMPARE(pixel(barLeft + 15, 5), rgb(0x800000));
}

void tst_PreviewView::laterLegacyColours_areDrawnAndFollowed_data()
{
    QTest::addColumn<QString>("bringIn");
    QTest::addColumn<QString>("takeAway");

    QTest::newRow("style element appended")
        << u"const s = document.createElement('style'); s.id = 'late';"
           "s.textContent = 'BODY { scrollbar-base-color: #FF0000 }'; document.head.append(s)"_s
        << u"document.getElementById('late').remove()"_s;
    QTest::newRow("style element's text node edited")
        << u"document.querySelector('style').firstChild.data = "
           "'BODY { scrollbar-base-color: #FF0000 }'"_s
        << u"document.querySelector('style').firstChild.data = 'p { color: black }'"_s;
    QTest::newRow("style attribute set as text")
        << u"document.body.setAttribute('style', 'scrollbar-base-color: #FF0000')"_s
        << u"document.body.style.color = 'black'"_s; // rewrites the attribute without it
    QTest::newRow("markup inserted")
        << u"document.body.insertAdjacentHTML('beforeend',"
           "'<div id=late><style>BODY { scrollbar-base-color: #FF0000 }</style></div>')"_s
        << u"document.getElementById('late').remove()"_s;
    QTest::newRow("after many ordinary restyles")
        << u"for (const p of document.querySelectorAll('p')) p.style.color = 'blue';"
           "document.body.setAttribute('style', 'scrollbar-base-color: #FF0000')"_s
        << u"document.body.removeAttribute('style')"_s;
}

// A page that uses no legacy colour at first is watched lightly; whatever way a colour comes in
// later, it is drawn, and from then on its removal is noticed too.
void tst_PreviewView::laterLegacyColours_areDrawnAndFollowed()
{
    QFETCH(QString, bringIn);
    QFETCH(QString, takeAway);

    QByteArray page = "<html><head><style>p { color: black }</style></head><body>";
    for (int i = 0; i < 200; ++i)
        page += "<p>line</p>";
    page += "</body></html>";
    QVERIFY(loadFile(u"later.htm"_s, page));
    // Past the page's first frame, when the layer has read the page and watches it.
    evaluate(
        u"requestAnimationFrame(() => requestAnimationFrame(() => { window.framed = true; }))"_s);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(u"window.framed === true"_s).toBool(), 5000);
    const QColor engineFace = pixel(barLeft + 3, 3);
    QVERIFY(engineFace != rgb(0xFF0000));

    evaluate(bringIn);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft + 3, 3), rgb(0xFF0000), 5000);

    evaluate(takeAway);
    QTRY_VERIFY_WITH_TIMEOUT(pixel(barLeft + 3, 3) != rgb(0xFF0000), 5000);
}

void tst_PreviewView::pageScripts_useDocumentAll()
{
    const QByteArray page = R"(<html><head><script>
var early = document.all ? 'true' : 'false';
</script></head><body><p id=first>one</p><p id=second>two</p><form name=entry></form>
<script>
var r = [early];
if (document.all) {
    r.push(document.all('first').id);
    r.push(document.all['second'].id);
    r.push(document.all.second.innerHTML);
    r.push(document.all.length === document.getElementsByTagName('*').length);
    r.push(document.all.tags('p').length);
    r.push(document.all.item('first').id);
    r.push(document.all[0].tagName);
    r.push(document.all('entry').tagName);
    r.push(document.all('missing'));
    r.push(document.all === document.all);
}
var allResult = r.join(',');
</script></body></html>)";
    QVERIFY(loadFile(u"all.tmp"_s, page));
    QCOMPARE(evaluate(u"allResult"_s).toString(),
        u"true,first,second,two,true,2,first,HTML,FORM,,true"_s);
    QCOMPARE(evaluate(u"Array.from(document.all).length === document.all.length"_s).toBool(), true);
}

// ---- The page itself stays as it was -------------------------------------------------------

void tst_PreviewView::layer_leavesThePageAsItIs_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("advanced 3D style sheet") << u"advanced3d"_s;
    QTest::newRow("Fader script") << u"fader"_s;
    QTest::newRow("no scroll-bar colours") << u"none"_s;
}

void tst_PreviewView::layer_leavesThePageAsItIs()
{
    QFETCH(QString, mode);
    FakeFaderPage fader(*m_document);
    if (mode == u"advanced3d") {
        ColorValueInput face(clSilver), track(clGray), light(clBlack), arrow(clRed),
            highlight(clMoneyGreen), shadow(clAqua), dark(clGreen);
        ScrollbarCssStyles::advanced3DGenerate(
            *m_document, { face, track, light, arrow, highlight, shadow, dark });
    } else if (mode == u"fader") {
        FaderEffect::applyPreset(fader, FaderEffect::presets[0]);
    } else {
        m_document->buildStartPreview();
    }
    QVERIFY(loadPreview());
    QTest::qWait(200);

    // The same document in a page of its own profile, where the layer is not installed.
    QWebEngineProfile plainProfile;
    QWebEnginePage plain(&plainProfile);
    QSignalSpy loaded(&plain, &QWebEnginePage::loadFinished);
    plainProfile.installUrlSchemeHandler(
        PreviewSchemeHandler::schemeName.toByteArray(), new PreviewSchemeHandler(&plainProfile));
    plain.load(PreviewSchemeHandler::urlForFile(m_document->lastWrittenPath()));
    QVERIFY(loaded.wait(20000));

    const QStringList probes {
        u"document.documentElement.outerHTML"_s,
        u"String(document.getElementsByTagName('*').length)"_s,
        u"String(document.styleSheets.length)"_s,
        // Globals: the layer adds none. (The Fader's own `timer` comes only where its
        // document.all test passes.)
        u"Object.getOwnPropertyNames(window).filter(n => n !== 'timer').sort().join(' ')"_s,
    };
    for (const QString &probe : probes) {
        QString plainResult;
        bool done = false;
        plain.runJavaScript(probe, [&](const QVariant &value) {
            plainResult = value.toString();
            done = true;
        });
        QTRY_VERIFY(done);
        QCOMPARE(evaluate(probe).toString(), plainResult);
    }
    // Style sheets of its own come only with colours to draw.
    QCOMPARE(evaluate(u"document.adoptedStyleSheets.length"_s).toInt(), mode == u"none" ? 0 : 2);
}

void tst_PreviewView::layer_neverEntersTheFiles()
{
    FakeFaderPage fader(*m_document);
    FaderEffect::applyPreset(fader, FaderEffect::presets[0]);
    QSignalSpy written(m_document, &StyleDocument::previewWritten);
    QVERIFY(loadPreview());
    QTest::qWait(300);
    QCOMPARE(written.size(), 1);
    QFile file(m_document->lastWrittenPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte for byte the document, after the page has run for a while in the view.
    QCOMPARE(file.readAll(), written.first().at(1).toByteArray());
    QVERIFY(!m_document->previewPage().text().contains(u"webkit"_s));
}

// ---- Updates in place ----------------------------------------------------------------------

void tst_PreviewView::generate(
    const QString &mode, const QList<TColor> &inputs, TColor background, TColor text)
{
    std::vector<ColorValueInput> in;
    for (TColor color : inputs)
        in.emplace_back(color);
    if (mode == u"standard3d") {
        ScrollbarCssStyles::standard3DGenerate(*m_document, in[0]);
    } else if (mode == u"flat") {
        ScrollbarCssStyles::flatStyleGenerate(*m_document, { in[0], in[1], in[2], in[3] });
    } else {
        ScrollbarCssStyles::advanced3DGenerate(
            *m_document, { in[0], in[1], in[2], in[3], in[4], in[5], in[6] });
    }
    ColorValueInput backgroundInput(background);
    ColorValueInput textInput(text);
    m_document->applyPreviewColors(backgroundInput, textInput);
}

void tst_PreviewView::inPlaceUpdate_showsWhatAFreshLoadShows_data()
{
    QTest::addColumn<QString>("fromMode");
    QTest::addColumn<QList<TColor>>("fromInputs");
    QTest::addColumn<QString>("toMode");
    QTest::addColumn<QList<TColor>>("toInputs");
    QTest::addColumn<QList<TColor>>("previewColors"); // background and text after the update

    const QList<TColor> onWhite { clWhite, clBlack };
    QTest::newRow("standard 3D: gray to red")
        << u"standard3d"_s << QList<TColor> { clGray } << u"standard3d"_s << QList<TColor> { clRed }
        << onWhite;
    QTest::newRow("standard 3D: red to black")
        << u"standard3d"_s << QList<TColor> { clRed } << u"standard3d"_s
        << QList<TColor> { clBlack } << onWhite;
    QTest::newRow("flat style: defaults to navy, yellow, aqua, lime")
        << u"flat"_s << QList<TColor> { clRed, clSilver, clWhite, clWhite } << u"flat"_s
        << QList<TColor> { clNavy, clYellow, clAqua, clLime } << onWhite;
    QTest::newRow("advanced 3D: defaults to seven other colours")
        << u"advanced3d"_s
        << QList<TColor> { clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen }
        << u"advanced3d"_s
        << QList<TColor> { clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon }
        << onWhite;
    QTest::newRow("mode switch: standard 3D to flat style")
        << u"standard3d"_s << QList<TColor> { clGray } << u"flat"_s
        << QList<TColor> { clRed, clSilver, clWhite, clWhite } << onWhite;
    QTest::newRow("mode switch: advanced 3D to standard 3D")
        << u"advanced3d"_s
        << QList<TColor> { clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen }
        << u"standard3d"_s << QList<TColor> { clTeal } << onWhite;
    QTest::newRow("preview colours: white on navy")
        << u"standard3d"_s << QList<TColor> { clGray } << u"standard3d"_s
        << QList<TColor> { clGray } << QList<TColor> { clNavy, clWhite };
    QTest::newRow("preview colours and bar together")
        << u"flat"_s << QList<TColor> { clRed, clSilver, clWhite, clWhite } << u"flat"_s
        << QList<TColor> { clGreen, clBlack, clYellow, clRed }
        << QList<TColor> { clYellow, clMaroon };
}

void tst_PreviewView::inPlaceUpdate_showsWhatAFreshLoadShows()
{
    QFETCH(QString, fromMode);
    QFETCH(QList<TColor>, fromInputs);
    QFETCH(QString, toMode);
    QFETCH(QList<TColor>, toInputs);
    QFETCH(QList<TColor>, previewColors);

    // The reference: the next document loaded afresh in a view of its own.
    generate(toMode, toInputs, previewColors.at(0), previewColors.at(1));
    const QString fresh = m_dir->filePath(u"fresh.tmp"_s);
    {
        QFile file(fresh);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(LineText::toLocal8Bit(m_document->previewPage().text()));
    }
    PreviewView reference;
    reference.resize(viewWidth, viewHeight);
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    QSignalSpy referenceLoaded(&reference, &QWebEngineView::loadFinished);
    reference.navigate(fresh);
    QVERIFY(referenceLoaded.wait(20000));
    // Settled: the layer has drawn, and the picture is the same twice, a while apart.
    const auto layerDrawn = [&reference] {
        bool done = false;
        bool drawn = false;
        reference.page()->runJavaScript(
            u"document.adoptedStyleSheets.length === 2"_s, [&](const QVariant &value) {
                drawn = value.toBool();
                done = true;
            });
        return QTest::qWaitFor([&] { return done; }, 5000) && drawn;
    };
    QTRY_VERIFY_WITH_TIMEOUT(layerDrawn(), 10000);
    QImage expected;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QImage earlier = reference.grab().toImage();
            QTest::qWait(150);
            expected = reference.grab().toImage();
            return expected == earlier;
        }(),
        10000);

    // The view under test: the first document loaded, then the next one in place.
    generate(fromMode, fromInputs, clWhite, clBlack);
    QVERIFY(loadPreview());
    const QImage before = grab();
    const int navigations = m_view->navigationCount();
    QSignalSpy updated(m_view, &PreviewView::updatedInPlace);
    generate(toMode, toInputs, previewColors.at(0), previewColors.at(1));
    m_document->flushPreview();
    QCOMPARE(m_view->inPlaceUpdateCount(), 1);
    QVERIFY(updated.wait(5000));
    QCOMPARE(m_view->navigationCount(), navigations);

    QTRY_VERIFY_WITH_TIMEOUT(grab() == expected, 5000);
    QVERIFY(before != expected);
    QString name = QString::fromLatin1(QTest::currentDataTag()).toLower();
    name.replace(QRegularExpression(u"[^a-z0-9]+"_s), u"-"_s);
    keepShot(grab(), u"in-place-"_s + name);
}

void tst_PreviewView::inPlaceUpdate_keepsScrollPosition()
{
    generate(u"standard3d"_s, { clGray }, clWhite, clBlack);
    QVERIFY(loadPreview());
    evaluate(u"window.scrollTo(0, 120)"_s);
    QTRY_COMPARE(evaluate(u"window.scrollY"_s).toInt(), 120);

    QSignalSpy updated(m_view, &PreviewView::updatedInPlace);
    generate(u"standard3d"_s, { clRed }, clWhite, clBlack);
    m_document->flushPreview();
    QVERIFY(updated.wait(5000));
    // The up button's face, whatever the thumb's place.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft + 3, 3), rgb(0xFF0000), 5000);
    QCOMPARE(evaluate(u"window.scrollY"_s).toInt(), 120);
}

void tst_PreviewView::scriptModes_reload()
{
    generate(u"standard3d"_s, { clGray }, clWhite, clBlack);
    QVERIFY(loadPreview());
    const int navigations = m_view->navigationCount();

    FakeFaderPage fader(*m_document);
    FaderEffect::applyPreset(fader, FaderEffect::presets[0]);
    QVERIFY(loadPreview());
    QCOMPARE(m_view->navigationCount(), navigations + 1);
    QCOMPARE(m_view->inPlaceUpdateCount(), 0);
    // The script runs from its load event: the bar steps through the Fader's colours.
    QTRY_VERIFY_WITH_TIMEOUT(int(grab().pixel(barLeft + 7, 16 + 4) & 0xFFFFFF) >= 2000050, 10000);
}

void tst_PreviewView::providedBytes_areLoadedInsteadOfTheFile()
{
    // The file still holds an older document (its write is under way); the view was given the
    // current one's bytes: a load shows those, and so does the engine's own reload.
    const QString path = m_dir->filePath(u"provided.tmp"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<html><body bgcolor=red>older") > 0);
    file.close();
    m_view->provide(path, "<html><body bgcolor=blue>current");
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    m_view->navigate(path);
    QVERIFY(loaded.wait(20000));
    const QString shown
        = u"document.body.getAttribute('bgcolor') + ' ' + document.body.textContent"_s;
    QCOMPARE(evaluate(shown).toString(), u"blue current"_s);
    loaded.clear();
    m_view->reload();
    QVERIFY(loaded.wait(20000));
    QCOMPARE(evaluate(shown).toString(), u"blue current"_s);

    // Once the view is gone, the file is read again.
    retire(m_view);
    m_view = new PreviewView;
    m_page = new ConsolePage(QWebEngineProfile::defaultProfile(), m_view);
    m_view->setPage(m_page);
    m_view->resize(viewWidth, viewHeight);
    m_view->show();
    QSignalSpy reloaded(m_view, &QWebEngineView::loadFinished);
    m_view->navigate(path);
    QVERIFY(reloaded.wait(20000));
    QCOMPARE(evaluate(shown).toString(), u"red older"_s);
}

void tst_PreviewView::firstDocumentWhileWarmingUp_isShownAndUpdatedInPlace_data()
{
    QTest::addColumn<bool>("emptyPageStarted");
    QTest::newRow("at once") << false;
    // As the designer starts: its windows are built meanwhile.
    QTest::newRow("once the empty page is loading") << true;
}

void tst_PreviewView::firstDocumentWhileWarmingUp_isShownAndUpdatedInPlace()
{
    // The view warms up with an empty page and is given its first document while that page is
    // still loading.
    QFETCH(bool, emptyPageStarted);
    generate(u"standard3d"_s, { clGray }, clWhite, clBlack);
    m_document->setPreviewBrowser(m_view);
    QUrl file;
    bool fileLoaded = false; // the file's load ended under its own address
    const QObject receiver;
    connect(
        m_page, &QWebEnginePage::loadingChanged, &receiver, [&](const QWebEngineLoadingInfo &info) {
            fileLoaded = fileLoaded
                || (info.url() == file
                    && info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
        });
    QSignalSpy requested(m_view, &PreviewView::navigationRequested);
    m_view->warmUp();
    if (emptyPageStarted)
        QTRY_VERIFY(m_page->isLoading());
    m_document->flushPreview();
    QCOMPARE(requested.count(), 1);
    file = requested.first().first().toUrl();

    QTRY_VERIFY_WITH_TIMEOUT(fileLoaded, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft + 3, 3), rgb(0x808080), 5000);

    // The view knows its document is in place: the next colours go in place.
    QSignalSpy updated(m_view, &PreviewView::updatedInPlace);
    generate(u"standard3d"_s, { clRed }, clWhite, clBlack);
    m_document->flushPreview();
    QCOMPARE(m_view->inPlaceUpdateCount(), 1);
    QVERIFY(updated.wait(5000));
    QCOMPARE(m_view->navigationCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(barLeft + 3, 3), rgb(0xFF0000), 5000);
}

void tst_PreviewView::hiddenView_freezesItsPage()
{
    FakeFaderPage fader(*m_document);
    FaderEffect::applyPreset(fader, FaderEffect::presets[0]);
    QVERIFY(loadPreview());
    const auto face = [this] { return int(grab().pixel(barLeft + 7, 16 + 4) & 0xFFFFFF); };
    QTRY_VERIFY_WITH_TIMEOUT(face() >= 2000050, 10000);

    // Out of sight the page is frozen: the Fader's timer and the frames stop.
    m_view->hide();
    QTRY_COMPARE(m_page->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QCOMPARE(m_page->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    // And it runs on when shown again.
    const int shownFace = face();
    QTRY_VERIFY_WITH_TIMEOUT(face() != shownFace, 5000);
    // An update or navigation while hidden wakes the page first.
    m_view->hide();
    QTRY_COMPARE(m_page->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);
    m_document->buildStartPreview();
    m_document->flushPreview();
    QCOMPARE(m_page->lifecycleState(), QWebEnginePage::LifecycleState::Active);
}

void tst_PreviewView::pageOfAnother_outlivesTheView()
{
    // The view takes its own page with it, and only that one.
    QObject owner;
    QPointer<QWebEnginePage> given
        = new QWebEnginePage(QWebEngineProfile::defaultProfile(), &owner);
    QPointer<QWebEnginePage> own;
    {
        PreviewView view;
        own = view.page();
        view.setPage(given);
        QCOMPARE(view.page(), given.data());
    }
    QVERIFY(given);
    QVERIFY(!own);
}

QTEST_MAIN(tst_PreviewView)
#include "tst_previewview.moc"
