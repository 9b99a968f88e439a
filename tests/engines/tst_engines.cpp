// SPDX-License-Identifier: GPL-3.0-or-later
// The modern export in the engines it is written for: Debian's chromium, firefox-esr and
// WebKitGTK, headless, on one page that holds every case in a frame of its own. Chromium runs
// twice, for a screenshot on its virtual clock and for a session driven through its DevTools
// protocol (reduced motion, the pointer, a dark scheme, and a small page of the timed cases on
// a clock the session stops and runs); Firefox and WebKit run twice, the second time for a
// visitor who asks for a dark scheme. Each engine is checked for what it can show: Chromium
// and WebKit the whole classic or flat bar at any width, Firefox the thumb and track colours
// at its standard or thin width; the stable gutter by its room where the engine keeps one,
// else by the computed style.
#include "ChromiumDevTools.h"
#include "ClassicBarProbes.h"
#include "InstalledBrowsers.h"
#include "ModernOptions.h"
#include "ModernScrollbarCode.h"
#include "ScrollbarColours.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int cellWidth = 160;
constexpr int cellHeight = 140;
constexpr int columns = 12;
constexpr int bar = ClassicBarProbes::thickness;
// Virtual time the pages run before Chromium's screenshot: the Blinker below has stepped to
// its second colour (with some slack before its third tick) and the Fader has stepped a dozen
// times or so. The grid's own screenshot may come later on a busy machine; the timed cases'
// page is shot on a clock stopped at exactly this time.
constexpr int virtualTime = 1700;
// Real time WebKit runs the pages before its snapshot.
constexpr int webKitSettle = 1500;
// How long a browser may take for the whole grid on a busy machine.
constexpr int processLimitMs = 300000;

enum class Engine { Chromium, Firefox, WebKit };

const char *engineName(Engine engine)
{
    switch (engine) {
    case Engine::Chromium:
        return "chromium";
    case Engine::Firefox:
        return "firefox";
    case Engine::WebKit:
        return "webkit";
    }
    return "";
}

enum class Mode { Standard3D, Flat, Advanced3D, Fader, Blinker };

// The pages the code is put in: the editor's quirks-mode template, a standards-mode page, a
// page whose own content does not scroll but an element in it does, a page that scrolls
// sideways, a right-to-left page, and a page too short to scroll (where only a stable gutter
// keeps the bar's room).
enum class PageKind { Standards, Quirks, InnerScroller, Horizontal, Rtl, Short };

const char *kindName(PageKind kind)
{
    switch (kind) {
    case PageKind::Standards:
        return "standards";
    case PageKind::Quirks:
        return "quirks";
    case PageKind::InnerScroller:
        return "inner scroller";
    case PageKind::Horizontal:
        return "horizontal";
    case PageKind::Rtl:
        return "rtl";
    case PageKind::Short:
        return "no overflow";
    }
    return "";
}

// The colour of the full-width band at the top of a page too short to scroll.
constexpr WebRgb shortPageMarker = 0x00FF00;

QString hex(WebRgb rgb)
{
    return ScrollbarColours::hexText(rgb);
}

// The inner scroller's box in its frame.
constexpr QRect scrollerBox { 10, 10, 120, 110 };

// The selector the cases with an author's selector use: it matches the inner scroller.
constexpr auto scrollerSelector = u".scroller";

// The options a case is written with: look, width and scope, each a column of the table.
QString optionsName(const ModernOptions &options)
{
    QString name = options.look == ModernOptions::Look::Classic3D ? u"classic 3D"_s : u"flat"_s;
    switch (options.width) {
    case ModernOptions::Width::Standard:
        name += u", standard"_s;
        break;
    case ModernOptions::Width::Thin:
        name += u", thin"_s;
        break;
    case ModernOptions::Width::Pixels:
        name += u", %1 px"_s.arg(options.pixels);
        break;
    }
    switch (options.scope) {
    case ModernOptions::Scope::EveryScroller:
        name += u", every scroller"_s;
        break;
    case ModernOptions::Scope::PageOnly:
        name += u", page only"_s;
        break;
    case ModernOptions::Scope::Selector:
        name += u", selector "_s + options.selector;
        break;
    }
    if (options.hover || options.pressed)
        name += u", thumb colours set"_s;
    if (options.look == ModernOptions::Look::Flat
        && options.cornerRadius != ModernOptions().cornerRadius)
        name += u", corner radius %1"_s.arg(options.cornerRadius);
    if (options.stableGutter)
        name += u", stable gutter"_s;
    if (options.darkScheme)
        name += u", dark design"_s;
    if (options.firefoxTrack != ModernOptions::FirefoxTrack::TrackTone)
        name += u", Firefox track "_s + ModernOptions::firefoxTrackName(options.firefoxTrack);
    return name;
}

// Firefox's own thicknesses on GTK, which it keeps whatever the code asks beyond thin.
constexpr int firefoxStandardPixels = 12;
constexpr int firefoxThinPixels = 6;

struct Case
{
    QString name;
    QString code;
    Mode mode = Mode::Standard3D;
    PageKind kind = PageKind::Standards;
    ModernOptions options;
    // The bar expected; for the two script modes, the colours the bar may be built from at
    // the moment the engine draws (its parts derived from that colour).
    ScrollbarPartColors colors;
    QList<WebRgb> bases;
    // The design's set for dark colour schemes, given to the code whether the options write
    // it or not.
    std::optional<ScrollbarPartColors> dark;

    // The colours the bar shows for a visitor who asks for a dark scheme, or not.
    const ScrollbarPartColors &shownColors(bool darkVisitor) const
    {
        return darkVisitor && options.darkScheme && dark ? *dark : colors;
    }
};

QString caseName(const QString &design, PageKind kind, const ModernOptions &options = {})
{
    return u"%1 (%2; %3)"_s.arg(design, QLatin1StringView(kindName(kind)), optionsName(options));
}

QString pageText(const Case &c)
{
    QString head;
    switch (c.kind) {
    case PageKind::Quirks:
        head = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n"
               u"<head>\r\n<title>Untitled Document</title>\r\n"_s;
        break;
    case PageKind::Rtl:
        head = u"<!DOCTYPE html>\r\n<html dir=\"rtl\">\r\n<head>\r\n<title>t</title>\r\n"_s;
        break;
    default:
        head = u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n"_s;
        break;
    }
    QString body;
    switch (c.kind) {
    case PageKind::InnerScroller:
        body = u"<div class=\"scroller\" style=\"position:absolute;left:%1px;top:%2px;"
               u"width:%3px;height:%4px;"
               u"overflow:auto\"><div style=\"height:600px\">Test Line 1</div></div>\r\n"_s
                   .arg(scrollerBox.x())
                   .arg(scrollerBox.y())
                   .arg(scrollerBox.width())
                   .arg(scrollerBox.height());
        break;
    case PageKind::Horizontal:
        body = u"<div style=\"width:600px;height:40px\">Test Line 1</div>\r\n"_s;
        break;
    case PageKind::Short:
        body = u"<div style=\"margin:-8px -8px 0;height:40px;background:%1\"></div>\r\n"_s.arg(
            hex(shortPageMarker));
        break;
    default:
        body = u"<div style=\"height:600px\">Test Line 1</div>\r\n"_s;
        break;
    }
    return head + c.code + u"</head>\r\n<body>\r\n"_s + body + u"</body>\r\n</html>\r\n"_s;
}

// A bar in the screenshot: its rectangle, the buttons at its two ends.
struct BarPlace
{
    QRect rect;
    Qt::Orientation orientation = Qt::Vertical;
    // The case's frame, which holds the bar.
    QRect frame;

    // A point `along` the bar from its start and `across` it from its left or top edge.
    QPoint at(int along, int across) const
    {
        return orientation == Qt::Vertical ? QPoint(rect.left() + across, rect.top() + along)
                                           : QPoint(rect.left() + along, rect.top() + across);
    }
    int length() const { return orientation == Qt::Vertical ? rect.height() : rect.width(); }
    int thickness() const { return orientation == Qt::Vertical ? rect.width() : rect.height(); }
};

// What an engine can show of the design on a page.
enum class Shown {
    // Every part of the classic bar (::-webkit-scrollbar).
    WholeBar,
    // The flat bar: thumb and track, no buttons (::-webkit-scrollbar).
    FlatBar,
    // The thumb and track colours, at Firefox's standard or thin width (scrollbar-color,
    // scrollbar-width).
    ThumbAndTrack,
    // The engine's own bar: the scope leaves this scroller out.
    EngineDefault,
    // No bar: the page does not scroll. A stable gutter keeps the bar's room free.
    NoBar,
};

Shown shownBy(Engine engine, const Case &c)
{
    if (c.kind == PageKind::Short)
        return Shown::NoBar;
    const bool inner = c.kind == PageKind::InnerScroller;
    bool reached = true;
    switch (c.options.scope) {
    case ModernOptions::Scope::EveryScroller:
        break;
    case ModernOptions::Scope::PageOnly:
        reached = !inner;
        break;
    case ModernOptions::Scope::Selector:
        reached = inner;
        break;
    }
    if (!reached)
        return Shown::EngineDefault;
    if (engine == Engine::Firefox)
        return Shown::ThumbAndTrack;
    return c.options.look == ModernOptions::Look::Classic3D ? Shown::WholeBar : Shown::FlatBar;
}

// The bar's thickness an engine draws for the case.
int thicknessIn(Engine engine, const ModernOptions &options)
{
    if (engine == Engine::Firefox)
        return options.firefoxThin() ? firefoxThinPixels : firefoxStandardPixels;
    return options.barPixels();
}

// The pointer over a bar (`along` its length, in the middle across), held down or not, and
// what the bar shows then: colours `along` and `across` it.
struct PointerAction
{
    struct Probe
    {
        int along;
        int across;
        WebRgb colour;
        // Each channel may differ by this much (a tint laid over the face is rounded).
        int tolerance = 0;
    };
    QString name;
    int index = -1;
    int along = 0;
    bool press = false;
    QList<Probe> probes;
    // The probes show other colours at rest, so that they tell the pointer's effect.
    bool changesFromRest = true;
};

WebRgb at(const QImage &image, QPoint point)
{
    return image.pixel(point) & 0xFFFFFF;
}

} // namespace

Q_DECLARE_METATYPE(Engine)

class tst_Engines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void drawsTheDesign_data();
    void drawsTheDesign();
    void pageKinds_data();
    void pageKinds();
    void stableGutter_computedStyle_data();
    void stableGutter_computedStyle();
    void darkScheme_data();
    void darkScheme();
    void chromium_stepsTheScripts();
    void chromium_reducedMotion_showsTheFirstColour();
    void pointer_data();
    void pointer();
    void chromium_consoleIsClean();
    void firefox_runsTheScripts();

private:
    void addCases();
    void addPointerActions();
    QRect cell(int index) const
    {
        return { (index % columns) * cellWidth, (index / columns) * cellHeight, cellWidth,
            cellHeight };
    }
    // Where the bar of case `index` is in the grid, or in the frame at `cellIndex` of a page
    // of a few cases.
    BarPlace placeOf(Engine engine, int index, int cellIndex = -1) const;
    int indexOf(const QString &name) const;
    // A page of the cases at `indices` (every case when empty), each in a frame of its own.
    // Deferred, the page writes its frames only when writeFrames() is called in it.
    bool writeGrid(const QString &fileName, const QList<int> &indices = {}, bool deferred = false);
    QString runTimedPage(int width);
    int darkPageHeight() const
    {
        return int((m_darkCases.size() + columns - 1) / columns) * cellHeight;
    }
    QString runChromium(const QString &url, const QString &size);
    QString runChromiumSession(const QString &url, int width, int height);
    QString runFirefox(const QString &url, const QString &size, bool dark, QImage &image);
    QString runWebKit(const QString &url, int width, int height);
    QString runWebKitSteps(const QString &url, int width, int height, const QJsonArray &steps,
        bool dark, QJsonArray *values);
    const QImage &shot(Engine engine) const;

    QTemporaryDir m_dir;
    QList<Case> m_cases;
    QList<PointerAction> m_pointerActions;
    // The page as drawn with the pointer where each action puts it.
    QList<QImage> m_chromiumPointer;
    QList<QImage> m_webKitPointer;
    // The timed cases, by their place in m_cases, and their page in Chromium after exactly
    // virtualTime milliseconds of its clock (as its frames measured it).
    QList<int> m_timedCases;
    // The cases with a design for dark colour schemes, and their page as each engine draws it
    // for a visitor who asks for a dark scheme.
    QList<int> m_darkCases;
    QImage m_darkChromium;
    QImage m_darkFirefox;
    QImage m_darkWebKit;
    // Each frame's scrollbar-gutter, as Chromium and WebKit compute it for the root element.
    QJsonArray m_chromiumGutters;
    QJsonArray m_webKitGutters;
    QImage m_timedChromium;
    double m_timedClock = 0;
    QImage m_chromium;
    QImage m_stillChromium;
    QString m_chromiumLog;
    ChromiumDevTools m_devTools;
    QImage m_firefox;
    QImage m_webKit;
    // Each frame's document mode and direction, as each engine reports them.
    QJsonArray m_webKitKinds;
    QJsonArray m_chromiumKinds;
};

// The script that tells each frame's scrollbar-gutter on its root element.
static const char16_t guttersScript[]
    = u"JSON.stringify([...document.querySelectorAll('iframe')].map(f => "
      u"getComputedStyle(f.contentDocument.documentElement).scrollbarGutter))";

// The design of the README's pictures of the engines (tools/make-engine-pictures).
constexpr auto pictureDesign = u"flat style: teal on silver";

// The cases whose checks want the scripts' clock: at virtualTime the Blinker's second colour,
// the Fader's steps, and the settings that settle.
constexpr const char16_t *timedCases[] {
    u"blinker: red, blue, 1000 ms (quirks; classic 3D, standard, every scroller)",
    u"fader: 100 ms steps of 16 (quirks; classic 3D, standard, every scroller)",
    u"blinker: count 40, every 50 ms (quirks; classic 3D, standard, every scroller)",
    u"blinker: emptied fields, black and white (quirks; classic 3D, standard, every scroller)",
    u"fader: all fields 0 (standards; classic 3D, standard, every scroller)",
};

// The script run in the grid page that tells each frame's document mode and direction.
static const char16_t kindsScript[]
    = u"JSON.stringify([...document.querySelectorAll('iframe')].map(f => "
      u"f.contentDocument.compatMode + ' ' + getComputedStyle(f.contentDocument"
      u".documentElement).direction))";

void tst_Engines::addCases()
{
    using Options = ModernOptions;
    using Code = std::function<QString(const Options &)>;
    const auto add = [this](const QString &design, Mode mode, const Code &code,
                         const ScrollbarPartColors &colors, const QList<PageKind> &kinds,
                         const Options &options = {}, const QList<WebRgb> &bases = {}) {
        for (const PageKind kind : kinds) {
            m_cases << Case { caseName(design, kind, options), code(options), mode, kind, options,
                colors, bases, {} };
        }
    };
    const QList<PageKind> every { PageKind::Standards, PageKind::Quirks, PageKind::InnerScroller,
        PageKind::Horizontal, PageKind::Rtl };
    const QList<PageKind> both { PageKind::Standards, PageKind::Quirks };

    // One design of each mode in every look, width and scope, on every kind of page (the
    // scopes that leave scrollers out on the pages that tell them apart).
    struct Design
    {
        QString name;
        Mode mode;
        Code code;
        ScrollbarPartColors colors;
        QList<WebRgb> bases;
    };
    std::array<TColor, 12> blinker;
    blinker.fill(clSilver);
    blinker[0] = clRed;
    blinker[1] = clBlue;
    QList<WebRgb> faderSteps;
    for (int k = 0; k <= 40; ++k)
        faderSteps << WebRgb(0x800000 + 16 * k);
    const auto fixed = [](const QString &code) { return [code](const Options &) { return code; }; };
    // The scripts' frames come first: Chromium's virtual clock runs while the grid writes its
    // frames, and the checks of how far a script has stepped want it started early.
    // Odd settings give running code: a long round keeps its last colour (41 ticks a round,
    // as the classic script counts: all twelve slots, the hidden ones silver, then ticks that
    // change nothing), emptied fields alternate black and white (every 334 ms), and a Fader
    // whose fields are all 0 stays black.
    add(u"blinker: count 40, every 50 ms"_s, Mode::Blinker,
        fixed(ModernScrollbarCode::blinker(u"40"_s, u"50"_s, blinker)), {}, { PageKind::Quirks },
        {}, { 0xFF0000, 0x0000FF, 0xC0C0C0 });
    std::array<TColor, 12> flashing = blinker;
    flashing[0] = clBlack;
    flashing[1] = clWhite;
    add(u"blinker: emptied fields, black and white"_s, Mode::Blinker,
        fixed(ModernScrollbarCode::blinker(QString(), QString(), flashing)), {},
        { PageKind::Quirks }, {}, { 0x000000, 0xFFFFFF });
    add(u"fader: all fields 0"_s, Mode::Fader,
        fixed(ModernScrollbarCode::fader(u"0"_s, u"0"_s, u"0"_s, u"0"_s)), {},
        { PageKind::Standards }, {}, { 0x000000 });

    const QList<Design> designs {
        // Ticks at 0 (red) and 1000 ms (blue); Chromium's screenshot comes between 1000 and
        // 2000 ms.
        { u"blinker: red, blue, 1000 ms"_s, Mode::Blinker,
            [blinker](const Options &o) {
                return ModernScrollbarCode::blinker(u"2"_s, u"1000"_s, blinker, o);
            },
            {}, { 0xFF0000, 0x0000FF } },
        // Steps of 0x10 every 100 ms from 0x800000.
        { u"fader: 100 ms steps of 16"_s, Mode::Fader,
            [](const Options &o) {
                return ModernScrollbarCode::fader(u"100"_s, u"8388608"_s, u"100000"_s, u"16"_s, o);
            },
            {}, faderSteps },
        { u"standard 3D: red"_s, Mode::Standard3D,
            [](const Options &o) { return ModernScrollbarCode::standard3D(clRed, o); },
            ScrollbarColours::standard3DColors(clRed), {} },
        { u"flat style: navy, yellow, aqua, lime"_s, Mode::Flat,
            [](const Options &o) {
                return ModernScrollbarCode::flatStyle(clNavy, clYellow, clAqua, clLime, o);
            },
            ScrollbarColours::flatStyleColors(clNavy, clYellow, clAqua, clLime), {} },
        { u"advanced 3D: seven other colours"_s, Mode::Advanced3D,
            [](const Options &o) {
                return ModernScrollbarCode::advanced3D(
                    clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon, o);
            },
            ScrollbarColours::advanced3DColors(
                clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon),
            {} },
    };
    for (const Design &design : designs) {
        for (const Options::Look look : { Options::Look::Classic3D, Options::Look::Flat }) {
            for (const Options::Width width :
                { Options::Width::Standard, Options::Width::Thin, Options::Width::Pixels }) {
                Options options;
                options.look = look;
                options.width = width;
                add(design.name, design.mode, design.code, design.colors, every, options,
                    design.bases);
            }
            for (const Options::Scope scope :
                { Options::Scope::PageOnly, Options::Scope::Selector }) {
                Options options;
                options.look = look;
                options.scope = scope;
                if (scope == Options::Scope::Selector)
                    options.selector = QString::fromUtf16(scrollerSelector);
                add(design.name, design.mode, design.code, design.colors,
                    { PageKind::Standards, PageKind::InnerScroller }, options, design.bases);
            }
        }
    }

    // More designs on the two kinds of page an author starts from.
    add(u"standard 3D: page default gray"_s, Mode::Standard3D,
        fixed(ModernScrollbarCode::standard3D(clGray)), ScrollbarColours::standard3DColors(clGray),
        both);
    add(u"standard 3D: black"_s, Mode::Standard3D, fixed(ModernScrollbarCode::standard3D(clBlack)),
        ScrollbarColours::standard3DColors(clBlack), both);
    add(u"standard 3D: system colour"_s, Mode::Standard3D,
        fixed(ModernScrollbarCode::standard3D(systemColor(5))),
        ScrollbarColours::standard3DColors(systemColor(5)), both);
    add(u"flat style: page defaults"_s, Mode::Flat,
        fixed(ModernScrollbarCode::flatStyle(clRed, clSilver, clWhite, clWhite)),
        ScrollbarColours::flatStyleColors(clRed, clSilver, clWhite, clWhite), both);
    add(u"advanced 3D: page defaults"_s, Mode::Advanced3D,
        fixed(ModernScrollbarCode::advanced3D(
            clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen)),
        ScrollbarColours::advanced3DColors(
            clSilver, clGray, clBlack, clRed, clMoneyGreen, clAqua, clGreen),
        both);
    add(u"standard 3D: clNone, written as the classic code does"_s, Mode::Standard3D,
        fixed(ModernScrollbarCode::standard3D(clNone)), ScrollbarColours::standard3DColors(clNone),
        both);
    add(u"standard 3D: clDefault, written as the classic code does"_s, Mode::Standard3D,
        fixed(ModernScrollbarCode::standard3D(clDefault)),
        ScrollbarColours::standard3DColors(clDefault), both);

    // Thumb colours set for under the pointer and held down, in both looks.
    for (const Options::Look look : { Options::Look::Classic3D, Options::Look::Flat }) {
        Options options;
        options.look = look;
        options.hover = 0x00FF00;
        options.pressed = 0x0000FF;
        add(
            u"standard 3D: red"_s, Mode::Standard3D,
            [](const Options &o) { return ModernScrollbarCode::standard3D(clRed, o); },
            ScrollbarColours::standard3DColors(clRed), { PageKind::Standards }, options);
    }

    // The options beyond look, width and scope, each on the pages that show it.
    using Dark = std::optional<ScrollbarPartColors>;
    const auto addOne = [this](const QString &design, Mode mode, const QString &code,
                            const ScrollbarPartColors &colors, PageKind kind,
                            const Options &options, const Dark &dark = {}) {
        m_cases << Case { caseName(design, kind, options), code, mode, kind, options, colors, {},
            dark };
    };
    const QString navy = u"flat style: navy, yellow, aqua, lime"_s;
    const ScrollbarPartColors navyColors
        = ScrollbarColours::flatStyleColors(clNavy, clYellow, clAqua, clLime);
    const auto flatWith = [](Options::Width width, int pixels, int radius) {
        Options options;
        options.look = Options::Look::Flat;
        options.width = width;
        options.pixels = pixels;
        options.cornerRadius = radius;
        return options;
    };
    // The Flat thumb's corner radius: square, small, half the bar, and more than half (which
    // the engines shrink to half).
    for (const Options &options :
        { flatWith(Options::Width::Standard, 10, 0), flatWith(Options::Width::Standard, 10, 2),
            flatWith(Options::Width::Standard, 10, 8), flatWith(Options::Width::Standard, 10, 12),
            flatWith(Options::Width::Pixels, 10, 3), flatWith(Options::Width::Thin, 10, 6) }) {
        for (const PageKind kind : { PageKind::Standards, PageKind::Horizontal }) {
            addOne(navy, Mode::Flat,
                ModernScrollbarCode::flatStyle(clNavy, clYellow, clAqua, clLime, options),
                navyColors, kind, options);
        }
    }

    // The README's picture of each engine: a Flat thin bar with the default rounded thumb.
    addOne(QString::fromUtf16(pictureDesign), Mode::Flat,
        ModernScrollbarCode::flatStyle(
            clTeal, clSilver, clWhite, clWhite, flatWith(Options::Width::Thin, 10, 4)),
        ScrollbarColours::flatStyleColors(clTeal, clSilver, clWhite, clWhite), PageKind::Standards,
        flatWith(Options::Width::Thin, 10, 4));

    // scrollbar-gutter: stable, on a page too short to scroll, and on one that scrolls (where
    // the bar is drawn as ever).
    const ScrollbarPartColors red = ScrollbarColours::standard3DColors(clRed);
    for (const bool stable : { false, true }) {
        for (Options options : { Options(), flatWith(Options::Width::Thin, 10, 4),
                 flatWith(Options::Width::Pixels, 10, 4) }) {
            options.stableGutter = stable;
            const QList<PageKind> kinds = stable
                ? QList<PageKind> { PageKind::Short, PageKind::Standards }
                : QList<PageKind> { PageKind::Short };
            for (const PageKind kind : kinds) {
                addOne(u"standard 3D: red"_s, Mode::Standard3D,
                    ModernScrollbarCode::standard3D(clRed, options), red, kind, options);
            }
        }
        for (const Options::Scope scope : { Options::Scope::PageOnly, Options::Scope::Selector }) {
            Options options;
            options.scope = scope;
            options.selector = QString::fromUtf16(scrollerSelector);
            options.stableGutter = stable;
            addOne(u"standard 3D: red"_s, Mode::Standard3D,
                ModernScrollbarCode::standard3D(clRed, options), red, PageKind::Short, options);
        }
    }

    // The design for dark colour schemes: written or not, in both looks and on an inner
    // scroller. A visitor who asks for a dark scheme sees it, everyone else the light one.
    const ScrollbarPartColors darkRed = ScrollbarColours::standard3DColors(clMaroon);
    const ScrollbarPartColors darkNavy
        = ScrollbarColours::flatStyleColors(clAqua, clBlack, clTeal, clWhite);
    for (const bool written : { true, false }) {
        for (Options options : { Options(), flatWith(Options::Width::Thin, 10, 4) }) {
            options.darkScheme = written;
            for (const PageKind kind : { PageKind::Standards, PageKind::InnerScroller }) {
                addOne(u"standard 3D: red, dark maroon"_s, Mode::Standard3D,
                    ModernScrollbarCode::standard3D(clRed, options, darkRed), red, kind, options,
                    darkRed);
            }
        }
        Options options;
        options.darkScheme = written;
        addOne(u"flat style: navy, yellow, aqua, lime, dark aqua, black, teal, white"_s, Mode::Flat,
            ModernScrollbarCode::flatStyle(clNavy, clYellow, clAqua, clLime, options, darkNavy),
            navyColors, PageKind::Quirks, options, darkNavy);
    }

    // The part colour Firefox shows as the track, in both looks; the other engines keep the
    // whole bar.
    const ScrollbarPartColors seven = ScrollbarColours::advanced3DColors(
        clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon);
    for (const Options::FirefoxTrack track :
        { Options::FirefoxTrack::DarkShadow, Options::FirefoxTrack::Shadow,
            Options::FirefoxTrack::Light3D, Options::FirefoxTrack::Highlight }) {
        for (Options options : { Options(), flatWith(Options::Width::Thin, 10, 4) }) {
            options.firefoxTrack = track;
            addOne(u"advanced 3D: seven other colours"_s, Mode::Advanced3D,
                ModernScrollbarCode::advanced3D(
                    clCream, clPurple, clYellow, clBlue, clFuchsia, clTeal, clMaroon, options),
                seven, PageKind::Standards, options);
        }
    }
    for (const Case &c : std::as_const(m_cases)) {
        if (c.dark)
            m_darkCases << int(&c - m_cases.constData());
    }
}

void tst_Engines::addPointerActions()
{
    using Options = ModernOptions;
    const ScrollbarPartColors red = ScrollbarColours::standard3DColors(clRed);
    Options flat;
    flat.look = Options::Look::Flat;
    Options set;
    set.hover = 0x00FF00;
    set.pressed = 0x0000FF;
    Options flatSet = set;
    flatSet.look = Options::Look::Flat;
    const int classicRed = indexOf(caseName(u"standard 3D: red"_s, PageKind::Standards));
    const int classicRedSet = indexOf(caseName(u"standard 3D: red"_s, PageKind::Standards, set));
    const int flatRedSet = indexOf(caseName(u"standard 3D: red"_s, PageKind::Standards, flatSet));
    const int flatNavy
        = indexOf(caseName(u"flat style: navy, yellow, aqua, lime"_s, PageKind::Standards, flat));

    // Held down, a button of the classic bar goes flat (a shadow ring) and its glyph moves
    // one pixel down and right, leaving the face where its tip was.
    m_pointerActions << PointerAction { u"classic 3D: the up button held"_s, classicRed, 8, true,
        { { 0, 5, red.shadow }, { 5, 0, red.shadow }, { 5, 15, red.shadow }, { 15, 5, red.shadow },
            { 7, 8, red.arrow }, { 6, 7, red.face }, { 9, 4, red.face } },
        false };
    // The classic thumb keeps its face, as the classic bar did, unless colours are set; its
    // raised edge stays.
    m_pointerActions << PointerAction { u"classic 3D: the thumb under the pointer"_s, classicRed,
        24, false, { { 24, 8, red.face }, { 24, 0, red.light3d } }, false };
    m_pointerActions << PointerAction { u"classic 3D, colours set: the thumb under the pointer"_s,
        classicRedSet, 24, false, { { 24, 8, 0x00FF00 } } };
    m_pointerActions << PointerAction { u"classic 3D, colours set: the thumb held"_s, classicRedSet,
        24, true, { { 24, 8, 0x0000FF } } };
    m_pointerActions << PointerAction { u"flat, colours set: the thumb under the pointer"_s,
        flatRedSet, 12, false, { { 12, 8, 0x00FF00 } } };
    m_pointerActions << PointerAction { u"flat, colours set: the thumb held"_s, flatRedSet, 12,
        true, { { 12, 8, 0x0000FF } } };
    // Unset, the flat thumb's face is shaded: a dark face lighter by a fifth towards white
    // under the pointer, by two fifths held.
    m_pointerActions << PointerAction { u"flat: the navy thumb under the pointer"_s, flatNavy, 12,
        false, { { 12, 8, 0x333399, 2 } } };
    m_pointerActions << PointerAction { u"flat: the navy thumb held"_s, flatNavy, 12, true,
        { { 12, 8, 0x6666B3, 2 } } };
}

int tst_Engines::indexOf(const QString &name) const
{
    for (int i = 0; i < m_cases.size(); ++i) {
        if (m_cases[i].name == name)
            return i;
    }
    return -1;
}

// Where the bar that shows the case is: the page's own bar at the frame's edge (the left one
// where the engine puts a right-to-left page's bar there), the inner scroller's, or the one
// along the bottom.
BarPlace tst_Engines::placeOf(Engine engine, int index, int cellIndex) const
{
    const QRect frame = cell(cellIndex < 0 ? index : cellIndex);
    const int t = thicknessIn(engine, m_cases[index].options);
    switch (m_cases[index].kind) {
    case PageKind::InnerScroller:
        return { QRect(frame.left() + scrollerBox.right() + 1 - t, frame.top() + scrollerBox.top(),
                     t, scrollerBox.height()),
            Qt::Vertical, frame };
    case PageKind::Horizontal:
        return { QRect(frame.left(), frame.bottom() + 1 - t, frame.width(), t), Qt::Horizontal,
            frame };
    case PageKind::Rtl:
        // Firefox keeps the page's bar on the right.
        if (engine != Engine::Firefox)
            return { QRect(frame.left(), frame.top(), t, frame.height()), Qt::Vertical, frame };
        break;
    default:
        break;
    }
    return { QRect(frame.right() + 1 - t, frame.top(), t, frame.height()), Qt::Vertical, frame };
}

// One page that writes every case into a frame of its own as it is parsed: the frames are
// complete before the engine's clock starts, which loading them as files would not ensure.
// Each case keeps its document mode: a written document takes the mode of its doctype.
bool tst_Engines::writeGrid(const QString &fileName, const QList<int> &indices, bool deferred)
{
    QJsonArray pages;
    if (indices.isEmpty()) {
        for (const Case &c : std::as_const(m_cases))
            pages.append(pageText(c));
    }
    for (const int index : indices)
        pages.append(pageText(m_cases[index]));
    QString json = QString::fromUtf8(QJsonDocument(pages).toJson(QJsonDocument::Compact));
    json.replace(u"</"_s, u"<\\/"_s);
    const QString grid = u"<!DOCTYPE html>\n<html><head><style>html{overflow:hidden}body{margin:0}"
                         "iframe{border:0;"
                         "display:block;float:left;width:%1px;height:%2px}</style></head><body>\n"
                         "<script>\nfunction writeFrames() {\n"
                         "    for (const html of %3) {\n"
                         "        const frame = document.createElement('iframe');\n"
                         "        document.body.appendChild(frame);\n"
                         "        frame.contentDocument.open();\n"
                         "        frame.contentDocument.write(html);\n"
                         "        frame.contentDocument.close();\n"
                         "    }\n"
                         "    return performance.now();\n"
                         "}\n%4</script>\n</body></html>\n"_s.arg(cellWidth)
                             .arg(cellHeight)
                             .arg(json, deferred ? QString() : u"writeFrames();\n"_s);
    QFile file(m_dir.filePath(fileName));
    return file.open(QIODevice::WriteOnly) && file.write(grid.toUtf8()) > 0;
}

QString tst_Engines::runChromium(const QString &url, const QString &size)
{
    const QString chromium = InstalledBrowsers::chromium();
    if (chromium.isEmpty())
        return u"chromium is missing: ./build.sh test installs it"_s;
    QStringList args { u"--headless"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
        u"--user-data-dir="_s + m_dir.filePath(u"chromium-profile"_s), u"--window-size="_s + size,
        u"--virtual-time-budget=%1"_s.arg(virtualTime), u"--enable-logging=stderr"_s, u"--v=0"_s,
        u"--screenshot="_s + m_dir.filePath(u"chromium.png"_s), url };
    if (InstalledBrowsers::chromiumNeedsNoSandbox())
        args.prepend(u"--no-sandbox"_s);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(chromium, args);
    if (!process.waitForFinished(processLimitMs))
        return u"chromium did not finish"_s;
    const QString log = QString::fromLocal8Bit(process.readAllStandardError());
    m_chromiumLog += log;
    return m_chromium.load(m_dir.filePath(u"chromium.png"_s)) ? QString() : log;
}

// A second Chromium, driven through its DevTools protocol: the page for visitors who ask for
// reduced motion, which the pointer then moves over.
QString tst_Engines::runChromiumSession(const QString &url, int width, int height)
{
    const QString chromium = InstalledBrowsers::chromium();
    QStringList args { u"--headless"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
        u"--user-data-dir="_s + m_dir.filePath(u"chromium-session-profile"_s),
        u"--window-size=%1,%2"_s.arg(width).arg(height), u"--enable-logging=stderr"_s, u"--v=0"_s,
        u"about:blank"_s };
    if (InstalledBrowsers::chromiumNeedsNoSandbox())
        args.prepend(u"--no-sandbox"_s);
    const QString log = m_dir.filePath(u"chromium-session.log"_s);
    QString failure = m_devTools.start(chromium, args, log);
    if (!failure.isEmpty())
        return failure;
    m_devTools.call(u"Emulation.setDeviceMetricsOverride"_s,
        { { u"width"_s, width }, { u"height"_s, height }, { u"deviceScaleFactor"_s, 1 },
            { u"mobile"_s, false } });
    m_devTools.call(u"Emulation.setEmulatedMedia"_s,
        { { u"features"_s,
            QJsonArray { QJsonObject {
                { u"name"_s, u"prefers-reduced-motion"_s }, { u"value"_s, u"reduce"_s } } } } });
    m_devTools.call(u"Page.navigate"_s, { { u"url"_s, url } });
    m_devTools.waitFor(u"Page.loadEventFired"_s);
    if (!m_devTools.error().isEmpty())
        return m_devTools.error();
    m_stillChromium = m_devTools.screenshot();
    const QJsonObject kinds = m_devTools.call(
        u"Runtime.evaluate"_s, { { u"expression"_s, QString::fromUtf16(kindsScript) } });
    m_chromiumKinds
        = QJsonDocument::fromJson(kinds.value(u"result"_s)[u"value"_s].toString().toUtf8()).array();
    if (m_stillChromium.isNull())
        return u"no screenshot: "_s + m_devTools.error();
    const QJsonObject gutters = m_devTools.call(
        u"Runtime.evaluate"_s, { { u"expression"_s, QString::fromUtf16(guttersScript) } });
    m_chromiumGutters
        = QJsonDocument::fromJson(gutters.value(u"result"_s)[u"value"_s].toString().toUtf8())
              .array();
    for (const PointerAction &action : std::as_const(m_pointerActions)) {
        const QPoint point = placeOf(Engine::Chromium, action.index).at(action.along, bar / 2);
        m_devTools.mouse(u"mouseMoved"_s, point.x(), point.y());
        if (action.press)
            m_devTools.mouse(u"mousePressed"_s, point.x(), point.y());
        m_chromiumPointer << m_devTools.screenshot();
        if (action.press)
            m_devTools.mouse(u"mouseReleased"_s, point.x(), point.y());
        m_devTools.mouse(u"mouseMoved"_s, 0, 0);
        if (!m_devTools.error().isEmpty())
            return action.name + u": "_s + m_devTools.error();
    }
    // The dark cases for a visitor who asks for a dark scheme (and still for reduced motion).
    m_devTools.call(u"Emulation.setEmulatedMedia"_s,
        { { u"features"_s,
            QJsonArray { QJsonObject { { u"name"_s, u"prefers-reduced-motion"_s },
                             { u"value"_s, u"reduce"_s } },
                QJsonObject {
                    { u"name"_s, u"prefers-color-scheme"_s }, { u"value"_s, u"dark"_s } } } } });
    m_devTools.call(u"Page.navigate"_s,
        { { u"url"_s, QUrl::fromLocalFile(m_dir.filePath(u"dark.html"_s)).toString() } });
    m_devTools.waitFor(u"Page.loadEventFired"_s);
    m_darkChromium = m_devTools.screenshot(QRect(0, 0, width, darkPageHeight()));
    if (m_darkChromium.isNull())
        return u"no screenshot of the dark page: "_s + m_devTools.error();
    return runTimedPage(width);
}

// The timed cases on a page of their own, for visitors who do not ask for reduced motion, on a
// clock that stands while the page writes its frames and while Chromium draws them: stopped,
// run for exactly virtualTime milliseconds, stopped again for the screenshot. How busy the
// machine is does not move the scripts' ticks against the picture.
QString tst_Engines::runTimedPage(int width)
{
    if (!writeGrid(u"timed.html"_s, m_timedCases, true))
        return u"could not write the timed page"_s;
    m_devTools.call(u"Emulation.setEmulatedMedia"_s,
        { { u"features"_s,
            QJsonArray { QJsonObject { { u"name"_s, u"prefers-reduced-motion"_s },
                { u"value"_s, u"no-preference"_s } } } } });
    m_devTools.call(u"Page.navigate"_s,
        { { u"url"_s, QUrl::fromLocalFile(m_dir.filePath(u"timed.html"_s)).toString() } });
    m_devTools.waitFor(u"Page.loadEventFired"_s);
    m_devTools.call(u"Emulation.setVirtualTimePolicy"_s, { { u"policy"_s, u"pause"_s } });
    const auto now = [this](const QString &expression) {
        return m_devTools.call(u"Runtime.evaluate"_s, { { u"expression"_s, expression } })
            .value(u"result"_s)[u"value"_s]
            .toDouble();
    };
    const double written = now(u"writeFrames()"_s);
    m_devTools.call(u"Emulation.setVirtualTimePolicy"_s,
        { { u"policy"_s, u"advance"_s }, { u"budget"_s, virtualTime } });
    m_devTools.waitFor(u"Emulation.virtualTimeBudgetExpired"_s);
    if (!m_devTools.error().isEmpty())
        return u"the timed page: "_s + m_devTools.error();
    m_timedChromium = m_devTools.screenshot(QRect(0, 0, width, cellHeight));
    m_timedClock = now(u"performance.now()"_s) - written;
    if (m_timedChromium.isNull())
        return u"no screenshot of the timed page: "_s + m_devTools.error();
    return QString();
}

// Firefox, for a visitor who asks for a dark scheme or not, into `image`.
QString tst_Engines::runFirefox(const QString &url, const QString &size, bool dark, QImage &image)
{
    const QString firefox = InstalledBrowsers::firefox();
    if (firefox.isEmpty())
        return u"firefox-esr is missing: ./build.sh test installs it"_s;
    const QString name = dark ? u"firefox-dark"_s : u"firefox"_s;
    const QString profile = m_dir.filePath(name + u"-profile"_s);
    QDir().mkpath(profile);
    QFile prefs(profile + u"/user.js"_s);
    if (!prefs.open(QIODevice::WriteOnly))
        return prefs.errorString();
    // Classic (not overlay) scroll bars that stay drawn.
    prefs.write("user_pref(\"widget.gtk.overlay-scrollbars.enabled\", false);\n"
                "user_pref(\"layout.testing.overlay-scrollbars.always-visible\", true);\n");
    // A dark desktop, and pages told so (0: dark).
    if (dark) {
        prefs.write("user_pref(\"ui.systemUsesDarkTheme\", 1);\n"
                    "user_pref(\"layout.css.prefers-color-scheme.content-override\", 0);\n");
    }
    prefs.close();
    QProcess fx;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, m_dir.path());
    fx.setProcessEnvironment(env);
    fx.start(firefox,
        { u"--headless"_s, u"--no-remote"_s, u"--profile"_s, profile, u"--window-size="_s + size,
            u"--screenshot"_s, m_dir.filePath(name + u".png"_s), url });
    if (!fx.waitForFinished(processLimitMs))
        return u"firefox did not finish"_s;
    return image.load(m_dir.filePath(name + u".png"_s))
        ? QString()
        : QString::fromLocal8Bit(fx.readAllStandardError());
}

// The small WebKitGTK runner beside this test, on an X server of its own, doing `steps` on the
// page at `url`; with `dark`, on a dark GTK theme, which WebKitGTK tells pages as a preference
// for a dark scheme. The values its scripts give, one per element of `values`.
QString tst_Engines::runWebKitSteps(const QString &url, int width, int height,
    const QJsonArray &steps, bool dark, QJsonArray *values)
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s, { u"/usr/bin"_s });
    const QString xvfbRun = QStandardPaths::findExecutable(u"xvfb-run"_s);
    if (python.isEmpty() || xvfbRun.isEmpty())
        return u"python3 or xvfb-run is missing: ./build.sh test installs them"_s;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (dark)
        env.insert(u"GTK_THEME"_s, u"Adwaita:dark"_s);
    else
        env.remove(u"GTK_THEME"_s);
    process.setProcessEnvironment(env);
    process.start(xvfbRun,
        { u"-a"_s, python, QStringLiteral(QUENDREL_WEBKIT_RUNNER), url, QString::number(width),
            QString::number(height), QString::number(webKitSettle),
            QString::fromUtf8(QJsonDocument(steps).toJson(QJsonDocument::Compact)) });
    if (!process.waitForFinished(processLimitMs))
        return u"the WebKit runner did not finish"_s;
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitCode() != 0)
        return u"the WebKit runner failed: "_s + errors;
    // The runner prints each script's value as a line of JSON: here strings that hold JSON.
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonDocument printed = QJsonDocument::fromJson("[" + line + "]");
        if (values)
            values->append(
                QJsonDocument::fromJson(printed.array().at(0).toString().toUtf8()).array());
    }
    return QString();
}

// WebKitGTK: the page as it settles, each frame's kind and gutter, then the pointer's actions;
// then the dark cases' page on a dark theme.
QString tst_Engines::runWebKit(const QString &url, int width, int height)
{
    const auto pointerStep = [](const QString &kind, QPoint point) {
        return QJsonArray { kind, point.x(), point.y() };
    };
    QJsonArray steps { QJsonArray { u"snapshot"_s, m_dir.filePath(u"webkit.png"_s) },
        QJsonArray { u"evaluate"_s, QString::fromUtf16(kindsScript) },
        QJsonArray { u"evaluate"_s, QString::fromUtf16(guttersScript) } };
    for (qsizetype i = 0; i < m_pointerActions.size(); ++i) {
        const PointerAction &action = m_pointerActions[i];
        const QPoint point = placeOf(Engine::WebKit, action.index).at(action.along, bar / 2);
        steps << pointerStep(u"move"_s, point);
        if (action.press)
            steps << pointerStep(u"press"_s, point);
        steps << QJsonArray { u"snapshot"_s, m_dir.filePath(u"webkit-pointer-%1.png"_s.arg(i)) };
        if (action.press)
            steps << pointerStep(u"release"_s, point);
        steps << pointerStep(u"move"_s, QPoint(0, 0));
    }
    QJsonArray values;
    QString failure = runWebKitSteps(url, width, height, steps, false, &values);
    if (!failure.isEmpty())
        return failure;
    if (!m_webKit.load(m_dir.filePath(u"webkit.png"_s)))
        return u"the WebKit runner drew nothing"_s;
    m_webKitKinds = values.at(0).toArray();
    m_webKitGutters = values.at(1).toArray();
    for (qsizetype i = 0; i < m_pointerActions.size(); ++i)
        m_webKitPointer << QImage(m_dir.filePath(u"webkit-pointer-%1.png"_s.arg(i)));

    const QString dark = m_dir.filePath(u"webkit-dark.png"_s);
    QJsonArray darkSteps;
    darkSteps.append(QJsonArray { u"snapshot"_s, dark });
    failure = runWebKitSteps(QUrl::fromLocalFile(m_dir.filePath(u"dark.html"_s)).toString(), width,
        darkPageHeight(), darkSteps, true, nullptr);
    if (!failure.isEmpty())
        return u"the dark page: "_s + failure;
    return m_darkWebKit.load(dark) ? QString() : u"the WebKit runner drew no dark page"_s;
}

const QImage &tst_Engines::shot(Engine engine) const
{
    switch (engine) {
    case Engine::Chromium:
        return m_chromium;
    case Engine::Firefox:
        return m_firefox;
    case Engine::WebKit:
        break;
    }
    return m_webKit;
}

void tst_Engines::initTestCase()
{
    QVERIFY(m_dir.isValid());
    addCases();
    addPointerActions();
    for (const char16_t *name : timedCases) {
        m_timedCases << indexOf(QString::fromUtf16(name));
        QVERIFY2(m_timedCases.last() >= 0, qPrintable(QString::fromUtf16(name)));
    }
    QVERIFY(m_timedCases.size() <= columns);
    QVERIFY(writeGrid(u"grid.html"_s));
    QVERIFY(writeGrid(u"dark.html"_s, m_darkCases));
    const int rows = int((m_cases.size() + columns - 1) / columns);
    const int width = columns * cellWidth;
    const int height = rows * cellHeight;
    const QString size = u"%1,%2"_s.arg(width).arg(height);
    const QString url = QUrl::fromLocalFile(m_dir.filePath(u"grid.html"_s)).toString();

    QString failure = runChromium(url, size);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = runChromiumSession(url, width, height);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = runFirefox(url, size, false, m_firefox);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = runFirefox(QUrl::fromLocalFile(m_dir.filePath(u"dark.html"_s)).toString(),
        u"%1,%2"_s.arg(width).arg(darkPageHeight()), true, m_darkFirefox);
    QVERIFY2(failure.isEmpty(), qPrintable(u"the dark page: "_s + failure));
    failure = runWebKit(url, width, height);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // The README's pictures: the frame of the Flat thin bar in each engine, twice its size.
    const QString pictures = qEnvironmentVariable("QUENDREL_ENGINE_PICTURES");
    if (!pictures.isEmpty()) {
        ModernOptions options;
        options.look = ModernOptions::Look::Flat;
        options.width = ModernOptions::Width::Thin;
        const int index
            = indexOf(caseName(QString::fromUtf16(pictureDesign), PageKind::Standards, options));
        QVERIFY(index >= 0);
        for (const Engine engine : { Engine::Chromium, Engine::Firefox, Engine::WebKit }) {
            const QImage frame
                = shot(engine).copy(cell(index)).convertToFormat(QImage::Format_RGB32);
            const QString file = QDir(pictures).filePath(
                u"modern-flat-thin-%1.png"_s.arg(QLatin1StringView(engineName(engine))));
            QVERIFY2(frame.scaled(frame.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                         .save(file),
                qPrintable(file));
        }
    }
    const QString shots = qEnvironmentVariable("QUENDREL_ENGINE_SHOTS");
    if (!shots.isEmpty()) {
        m_dir.setAutoRemove(false);
        qInfo("pages kept in %s", qPrintable(m_dir.path()));
        m_chromium.save(QDir(shots).filePath(u"chromium.png"_s));
        m_stillChromium.save(QDir(shots).filePath(u"chromium-reduced-motion.png"_s));
        m_firefox.save(QDir(shots).filePath(u"firefox.png"_s));
        m_webKit.save(QDir(shots).filePath(u"webkit.png"_s));
        m_darkChromium.save(QDir(shots).filePath(u"chromium-dark.png"_s));
        m_darkFirefox.save(QDir(shots).filePath(u"firefox-dark.png"_s));
        m_darkWebKit.save(QDir(shots).filePath(u"webkit-dark.png"_s));
    }
}

namespace {

// Every part of a classic bar: the start button (glyph, four rings, face), the thumb (four
// rings, face), the track, and the end button's glyph. A horizontal bar is the vertical one
// turned about its diagonal.
QString barMismatch(const QImage &image, const BarPlace &place, const ScrollbarPartColors &c)
{
    using ClassicBarProbes::Part;
    struct Probe
    {
        const char *name;
        QPoint point;
        WebRgb expected;
    };
    const auto colourOf = [&c](Part part) {
        switch (part) {
        case Part::Face:
            return c.face;
        case Part::Arrow:
            return c.arrow;
        case Part::Light3d:
            return c.light3d;
        case Part::Highlight:
            return c.highlight;
        case Part::Shadow:
            return c.shadow;
        case Part::DarkShadow:
            return c.darkShadow;
        }
        return WebRgb();
    };
    const int end = place.length() - bar;
    QList<Probe> probes;
    for (const ClassicBarProbes::Probe &probe : ClassicBarProbes::upper)
        probes.append({ probe.name, place.at(probe.dy, probe.dx), colourOf(probe.part) });
    probes.append({ "end arrow glyph", place.at(end + 9, 7), c.arrow });
    probes.append({ "end arrow glyph", place.at(end + 6, 4), c.arrow });
    probes.append({ "end button face", place.at(end + 9, 4), c.face });
    probes.append({ "end button 3D-shadow ring", place.at(end + 15, 15), c.darkShadow });
    for (const Probe &probe : std::as_const(probes)) {
        const WebRgb actual = at(image, probe.point);
        if (actual != probe.expected) {
            return u"%1 at (%2, %3) of the bar: %4, expected %5"_s
                .arg(QLatin1StringView(probe.name))
                .arg(probe.point.x() - place.rect.left())
                .arg(probe.point.y() - place.rect.top())
                .arg(hex(actual), hex(probe.expected));
        }
    }
    const WebRgb a = at(image, place.at(end - 4, 7));
    const WebRgb b = at(image, place.at(end - 4, 8));
    const WebRgb next = at(image, place.at(end - 3, 7));
    const WebRgb *track = c.track ? &*c.track : nullptr;
    if (!ClassicBarProbes::trackMatches(a, b, next, track, c.face, c.highlight))
        return u"track: %1 %2 / %3"_s.arg(hex(a), hex(b), hex(next));
    return QString();
}

// A classic bar narrower than the buttons' glyphs need (the glyph may cover its side rings):
// the rings across its start button, the thumb's rings and face, and the track.
QString narrowBarMismatch(const QImage &image, const BarPlace &place, const ScrollbarPartColors &c)
{
    const int w = place.thickness();
    const int thumb = w + 4;
    const struct
    {
        const char *name;
        int along;
        int across;
        WebRgb expected;
    } probes[] {
        { "button 3D-light ring (start)", 0, w / 2, c.light3d },
        { "button 3D-shadow ring (end)", w - 1, w / 2, c.darkShadow },
        { "thumb 3D-light ring", thumb, 0, c.light3d },
        { "thumb highlight ring", thumb, 1, c.highlight },
        { "thumb face", thumb, w / 2, c.face },
        { "thumb shadow ring", thumb, w - 2, c.shadow },
        { "thumb 3D-shadow ring", thumb, w - 1, c.darkShadow },
    };
    for (const auto &probe : probes) {
        const WebRgb actual = at(image, place.at(probe.along, probe.across));
        if (actual != probe.expected) {
            return u"%1 at (%2, %3) along and across: %4, expected %5"_s
                .arg(QLatin1StringView(probe.name))
                .arg(probe.along)
                .arg(probe.across)
                .arg(hex(actual), hex(probe.expected));
        }
    }
    const int end = place.length() - w;
    const WebRgb a = at(image, place.at(end - 4, w / 2 - 1));
    const WebRgb b = at(image, place.at(end - 4, w / 2));
    const WebRgb next = at(image, place.at(end - 3, w / 2 - 1));
    const WebRgb *track = c.track ? &*c.track : nullptr;
    if (!ClassicBarProbes::trackMatches(a, b, next, track, c.face, c.highlight))
        return u"track: %1 %2 / %3"_s.arg(hex(a), hex(b), hex(next));
    return QString();
}

// How thick the bar is where it shows `colour` at `along`: the run of that colour across it.
int thicknessAt(const QImage &image, const BarPlace &place, int along, WebRgb colour)
{
    const int w = place.thickness();
    int first = w / 2;
    int last = w / 2;
    const auto inside = [&](int across) {
        return place.frame.contains(place.at(along, across))
            && image.rect().contains(place.at(along, across));
    };
    if (!inside(first) || at(image, place.at(along, first)) != colour)
        return 0;
    while (inside(first - 1) && at(image, place.at(along, first - 1)) == colour)
        --first;
    while (inside(last + 1) && at(image, place.at(along, last + 1)) == colour)
        ++last;
    return last - first + 1;
}

// The flat bar: its thumb from the start (no buttons) with rounded corners, the track to the
// end, as thick as the options say.
QString flatBarMismatch(
    const QImage &image, const BarPlace &place, const ScrollbarPartColors &c, int cornerRadius)
{
    const int w = place.thickness();
    const WebRgb face = at(image, place.at(12, w / 2));
    if (face != c.face)
        return u"thumb: %1, expected %2"_s.arg(hex(face), hex(c.face));
    // Its corners are rounded by the radius asked for, no more than half the bar's thickness
    // (as a border radius shrinks to fit): along its outer edge, the curve cuts exactly that
    // many pixels from the face.
    const int radius = std::min(cornerRadius, w / 2);
    int cut = 0;
    while (cut < 12 && at(image, place.at(cut, 0)) != c.face)
        ++cut;
    if (cut != radius) {
        return u"the thumb's corner is cut for %1 pixels along its edge, expected %2 (radius %3)"_s
            .arg(cut)
            .arg(radius)
            .arg(cornerRadius);
    }
    const int trackAt = place.length() - 6;
    for (const int along : { trackAt, place.length() - 2 }) {
        const WebRgb track = at(image, place.at(along, w / 2));
        if (track != c.trackTone()) {
            return u"track %1 from the end: %2, expected %3"_s.arg(place.length() - along)
                .arg(hex(track), hex(c.trackTone()));
        }
    }
    const int thickness = thicknessAt(image, place, trackAt, c.trackTone());
    if (thickness != w)
        return u"the track is %1 pixels thick, expected %2"_s.arg(thickness).arg(w);
    return QString();
}

// Down the middle of the bar: how many pixels wear the thumb's colour and how many the
// track's. Firefox draws its own thumb (narrower than the track, rounded) without buttons.
std::pair<int, int> thumbAndTrack(
    const QImage &image, const BarPlace &place, WebRgb thumbColour, WebRgb trackColour)
{
    int thumb = 0;
    int track = 0;
    for (int along = 1; along < place.length() - 1; ++along) {
        const WebRgb pixel = at(image, place.at(along, place.thickness() / 2));
        thumb += pixel == thumbColour;
        track += pixel == trackColour;
    }
    return { thumb, track };
}

// Firefox's two colours: the face and the part colour the options give its track.
WebRgb firefoxTrackOf(const ScrollbarPartColors &c, const ModernOptions &options)
{
    return ModernOptions::firefoxTrackColour(c, options.firefoxTrack);
}

bool showsThumbAndTrack(const QImage &image, const BarPlace &place, const ScrollbarPartColors &c,
    const ModernOptions &options = {})
{
    const auto [thumb, track] = thumbAndTrack(image, place, c.face, firefoxTrackOf(c, options));
    return thumb >= 8 && track >= 40;
}

// A page too short to scroll: its full-width band ends where the bar's room begins when the
// gutter is stable (`room` pixels), else at the frame's edge.
QString gutterMismatch(const QImage &image, const QRect &frame, int room)
{
    const int y = frame.top() + 20;
    int band = 0;
    while (band < frame.width() && at(image, QPoint(frame.left() + band, y)) == shortPageMarker)
        ++band;
    if (band != frame.width() - room) {
        return u"the page's band is %1 pixels wide, expected %2"_s.arg(band).arg(
            frame.width() - room);
    }
    return QString();
}

// The design as `engine` shows it for a visitor who asks for a dark scheme, or not: what is
// wrong with the bar at `place`, empty when nothing is.
QString designMismatch(
    Engine engine, const QImage &image, const BarPlace &place, const Case &c, bool darkVisitor)
{
    QList<ScrollbarPartColors> candidates;
    if (c.bases.isEmpty())
        candidates << c.shownColors(darkVisitor);
    for (const WebRgb base : c.bases)
        candidates << ScrollbarColours::derivedColors(base);

    const int w = thicknessIn(engine, c.options);
    const Shown shown = shownBy(engine, c);
    switch (shown) {
    case Shown::WholeBar:
    case Shown::FlatBar: {
        const bool whole = shown == Shown::WholeBar;
        if (!c.bases.isEmpty()) {
            // A running script: the bar is built from the colour its thumb shows now.
            const WebRgb face = at(image, whole ? place.at(w + 4, w / 2) : place.at(12, w / 2));
            if (!c.bases.contains(face))
                return u"face "_s + hex(face);
            candidates = { ScrollbarColours::derivedColors(face) };
        }
        return !whole  ? flatBarMismatch(image, place, candidates.first(), c.options.cornerRadius)
            : w == bar ? barMismatch(image, place, candidates.first())
                       : narrowBarMismatch(image, place, candidates.first());
    }
    case Shown::ThumbAndTrack: {
        const auto shows = [&](const ScrollbarPartColors &colors) {
            return showsThumbAndTrack(image, place, colors, c.options);
        };
        const auto found = std::find_if(candidates.cbegin(), candidates.cend(), shows);
        if (found == candidates.cend()) {
            const WebRgb track = firefoxTrackOf(candidates.first(), c.options);
            const auto [thumb, trackPixels]
                = thumbAndTrack(image, place, candidates.first().face, track);
            return u"thumb %1 pixels of %2, track %3 of %4"_s.arg(thumb)
                .arg(hex(candidates.first().face))
                .arg(trackPixels)
                .arg(hex(track));
        }
        // Firefox's own width, thin where the options ask for it (where the track stands out
        // from the white page).
        const WebRgb track = firefoxTrackOf(*found, c.options);
        if (track != 0xFFFFFF) {
            const int thickness = thicknessAt(image, place, place.length() - 20, track);
            if (thickness != w)
                return u"the track is %1 pixels thick"_s.arg(thickness);
        }
        return QString();
    }
    case Shown::EngineDefault:
        // The scroller keeps the engine's bar: nowhere the design's thumb.
        for (const ScrollbarPartColors &colors : std::as_const(candidates)) {
            const int thumb = thumbAndTrack(image, place, colors.face, colors.trackTone()).first;
            if (thumb >= 8)
                return u"%1 pixels of %2"_s.arg(thumb).arg(hex(colors.face));
        }
        return QString();
    case Shown::NoBar:
        // WebKitGTK's bars lie over the page (its own and, on a page that does not scroll,
        // the styled one): it keeps no room for them, stable or not.
        // A selector's gutter is on its elements, not on the page.
        const bool stable
            = c.options.stableGutter && c.options.scope != ModernOptions::Scope::Selector;
        return gutterMismatch(image, place.frame, stable && engine != Engine::WebKit ? w : 0);
    }
    return QString();
}

} // namespace

void tst_Engines::drawsTheDesign_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("index");
    for (const Engine engine : { Engine::Chromium, Engine::WebKit, Engine::Firefox }) {
        for (int i = 0; i < m_cases.size(); ++i) {
            QTest::addRow("%s: %s", engineName(engine), qPrintable(m_cases[i].name)) << engine << i;
        }
    }
}

void tst_Engines::drawsTheDesign()
{
    QFETCH(Engine, engine);
    QFETCH(int, index);
    const QString mismatch
        = designMismatch(engine, shot(engine), placeOf(engine, index), m_cases[index], false);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Engines::pageKinds_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("index");
    for (const Engine engine : { Engine::Chromium, Engine::WebKit }) {
        for (int i = 0; i < m_cases.size(); ++i) {
            QTest::addRow("%s: %s", engineName(engine), qPrintable(m_cases[i].name)) << engine << i;
        }
    }
}

// Each frame is the kind of page its case names: its document mode and its direction as the
// engine reports them (Firefox's screenshot mode reports nothing back).
void tst_Engines::pageKinds()
{
    QFETCH(Engine, engine);
    QFETCH(int, index);
    const QJsonArray &kinds = engine == Engine::Chromium ? m_chromiumKinds : m_webKitKinds;
    QCOMPARE(kinds.size(), m_cases.size());
    const PageKind kind = m_cases[index].kind;
    const QString expected
        = u"%1 %2"_s.arg(kind == PageKind::Quirks ? u"BackCompat"_s : u"CSS1Compat"_s,
            kind == PageKind::Rtl ? u"rtl"_s : u"ltr"_s);
    QCOMPARE(kinds.at(index).toString(), expected);
}

// On the timed cases' own page, shot at virtualTime of the scripts' clock.
void tst_Engines::stableGutter_computedStyle_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("index");
    for (const Engine engine : { Engine::Chromium, Engine::WebKit }) {
        for (int i = 0; i < m_cases.size(); ++i) {
            if (m_cases[i].kind == PageKind::Short)
                QTest::addRow("%s: %s", engineName(engine), qPrintable(m_cases[i].name))
                    << engine << i;
        }
    }
}

// The page's gutter as the engines compute it: stable where the options ask for it on the
// page, also in WebKitGTK, which keeps no room for its bars (Firefox's screenshot mode reports
// nothing back; its pixels show the room).
void tst_Engines::stableGutter_computedStyle()
{
    QFETCH(Engine, engine);
    QFETCH(int, index);
    const QJsonArray &gutters = engine == Engine::Chromium ? m_chromiumGutters : m_webKitGutters;
    QCOMPARE(gutters.size(), m_cases.size());
    const ModernOptions &options = m_cases[index].options;
    const bool stable = options.stableGutter && options.scope != ModernOptions::Scope::Selector;
    QCOMPARE(gutters.at(index).toString(), stable ? u"stable"_s : u"auto"_s);
}

void tst_Engines::darkScheme_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("index");
    for (const Engine engine : { Engine::Chromium, Engine::WebKit, Engine::Firefox }) {
        for (const int i : std::as_const(m_darkCases))
            QTest::addRow("%s: %s", engineName(engine), qPrintable(m_cases[i].name)) << engine << i;
    }
}

// The dark cases' page for a visitor who asks for a dark scheme: Chromium told so through its
// DevTools protocol, Firefox by its preferences, WebKitGTK by a dark GTK theme. Where the code
// has the dark design the bar shows it, elsewhere the light one (which drawsTheDesign sees for
// everyone else).
void tst_Engines::darkScheme()
{
    QFETCH(Engine, engine);
    QFETCH(int, index);
    const QImage &image = engine == Engine::Chromium ? m_darkChromium
        : engine == Engine::Firefox                  ? m_darkFirefox
                                                     : m_darkWebKit;
    const BarPlace place = placeOf(engine, index, int(m_darkCases.indexOf(index)));
    const QString mismatch = designMismatch(engine, image, place, m_cases[index], true);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_Engines::chromium_stepsTheScripts()
{
    // (performance.now() is coarsened to a tenth of a millisecond or so.)
    QVERIFY2(m_timedClock > virtualTime - 1 && m_timedClock < virtualTime + 50,
        qPrintable(u"the frames' clock ran %1 ms"_s.arg(m_timedClock)));
    const auto placeOfTimed = [this](const char16_t *name) {
        const int index = indexOf(QString::fromUtf16(name));
        return placeOf(Engine::Chromium, index, int(m_timedCases.indexOf(index)));
    };
    // The Blinker has moved on to its second colour, with all its derived parts.
    QString mismatch = barMismatch(
        m_timedChromium, placeOfTimed(timedCases[0]), ScrollbarColours::derivedColors(0x0000FF));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The Fader's face is its start plus whole steps, more than one of them.
    const WebRgb face = at(m_timedChromium, placeOfTimed(timedCases[1]).at(3, 3));
    const qint64 steps = (qint64(face) - 0x800000) / 16;
    QVERIFY2(face >= 0x800000 && (face - 0x800000) % 16 == 0 && steps >= 2 && steps <= 20,
        qPrintable(hex(face)));

    // The long round keeps its last colour, the fields at 0 keep black, and emptied Blinker
    // fields show black or white.
    const std::pair<const char16_t *, QList<WebRgb>> settled[] {
        { timedCases[2], { 0xC0C0C0 } },
        { timedCases[3], { 0x000000, 0xFFFFFF } },
        { timedCases[4], { 0x000000 } },
    };
    for (const auto &[name, bases] : settled) {
        QStringList mismatches;
        for (const WebRgb base : bases) {
            mismatches << barMismatch(
                m_timedChromium, placeOfTimed(name), ScrollbarColours::derivedColors(base));
        }
        QVERIFY2(mismatches.contains(QString()),
            qPrintable(QString::fromUtf16(name) + u": "_s + mismatches.join(u"; "_s)));
    }
}

void tst_Engines::chromium_reducedMotion_showsTheFirstColour()
{
    // The scripts do not start: each bar keeps the colour the style sheet gives it.
    for (const auto &[name, first] : {
             std::pair {
                 u"blinker: red, blue, 1000 ms (quirks; classic 3D, standard, every scroller)"_s,
                 WebRgb(0xFF0000) },
             std::pair {
                 u"fader: 100 ms steps of 16 (quirks; classic 3D, standard, every scroller)"_s,
                 WebRgb(0x800000) },
         }) {
        const int index = indexOf(name);
        QVERIFY(index >= 0);
        const QString mismatch = barMismatch(m_stillChromium, placeOf(Engine::Chromium, index),
            ScrollbarColours::derivedColors(first));
        QVERIFY2(mismatch.isEmpty(), qPrintable(name + u": "_s + mismatch));
    }
    // The style sheets are the same for everyone.
    const int gray = indexOf(
        u"standard 3D: page default gray (standards; classic 3D, standard, every scroller)"_s);
    QVERIFY(gray >= 0);
    QVERIFY(barMismatch(m_stillChromium, placeOf(Engine::Chromium, gray), m_cases[gray].colors)
                .isEmpty());
}

void tst_Engines::pointer_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("action");
    for (const Engine engine : { Engine::Chromium, Engine::WebKit }) {
        for (int i = 0; i < m_pointerActions.size(); ++i) {
            QTest::addRow("%s: %s", engineName(engine), qPrintable(m_pointerActions[i].name))
                << engine << i;
        }
    }
}

// The pointer over a bar and held down on it: moved by Chromium's DevTools protocol, and by
// pointer events given to WebKit's view.
void tst_Engines::pointer()
{
    QFETCH(Engine, engine);
    QFETCH(int, action);
    const PointerAction &pointer = m_pointerActions[action];
    const QImage &image
        = (engine == Engine::Chromium ? m_chromiumPointer : m_webKitPointer).value(action);
    QVERIFY(!image.isNull());
    const BarPlace place = placeOf(engine, pointer.index);
    for (const PointerAction::Probe &probe : pointer.probes) {
        const QPoint point = place.at(probe.along, probe.across);
        QVERIFY(!pointer.changesFromRest || at(shot(engine), point) != probe.colour);
        const WebRgb actual = at(image, point);
        const auto near = [&](int shift) {
            return std::abs(int((actual >> shift) & 0xFF) - int((probe.colour >> shift) & 0xFF))
                <= probe.tolerance;
        };
        QVERIFY2(near(0) && near(8) && near(16),
            qPrintable(u"(%1, %2) along and across: %3, expected %4"_s.arg(probe.along)
                           .arg(probe.across)
                           .arg(hex(actual), hex(probe.colour))));
    }
}

void tst_Engines::chromium_consoleIsClean()
{
    // Console messages reach the log as CONSOLE lines; the code writes none.
    QFile session(m_dir.filePath(u"chromium-session.log"_s));
    QVERIFY(session.open(QIODevice::ReadOnly));
    const QString log = m_chromiumLog + QString::fromLocal8Bit(session.readAll());
    static const QRegularExpression console(
        u"^.*CONSOLE.*$"_s, QRegularExpression::MultilineOption);
    QStringList found;
    for (const QRegularExpressionMatch &match : console.globalMatch(log))
        found << match.captured();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void tst_Engines::firefox_runsTheScripts()
{
    // Firefox shoots at once after the load: the scripts have made their first step, which the
    // Fader takes on DOMContentLoaded past its start colour (the style sheet's own).
    struct Effect
    {
        const char16_t *name;
        QList<WebRgb> bases;
    };
    QList<WebRgb> faderSteps;
    for (int k = 1; k <= 20; ++k)
        faderSteps << WebRgb(0x800000 + 16 * k);
    for (const Effect &effect : {
             Effect { u"blinker: red, blue, 1000 ms (quirks; classic 3D, standard, every scroller)",
                 { 0xFF0000, 0x0000FF } },
             Effect { u"fader: 100 ms steps of 16 (quirks; classic 3D, standard, every scroller)",
                 faderSteps },
         }) {
        const int index = indexOf(QString::fromUtf16(effect.name));
        QVERIFY(index >= 0);
        const BarPlace place = placeOf(Engine::Firefox, index);
        const bool found = std::any_of(
            effect.bases.cbegin(), effect.bases.cend(), [&](WebRgb base) {
                return showsThumbAndTrack(m_firefox, place, ScrollbarColours::derivedColors(base));
            });
        QVERIFY2(found, qPrintable(QString::fromUtf16(effect.name)));
    }
}

QTEST_MAIN(tst_Engines)
#include "tst_engines.moc"
