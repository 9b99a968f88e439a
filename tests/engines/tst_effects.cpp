// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChromiumDevTools.h"
#include "FirefoxMarionette.h"
#include "InstalledBrowsers.h"
#include "ModernScrollbarCode.h"

#include <cmath>
#include <memory>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

// The modern Fader and Blinker as the engines run them, over time: Chromium through its DevTools
// protocol, the colour the effect gives the bar read from the page at each sample and the
// painted thumb checked against it in a screenshot at the end; Firefox through Marionette, whose
// screenshots leave the bar out, so the colour it paints the thumb with is read from the root
// element's computed scrollbar-color. Neither page runs on the machine's clock, so how busy the
// machine is moves nothing: Chromium's page runs on its virtual clock, which stands while the
// test reads the clock and takes the screenshot and runs exact budgets in between; Firefox's
// page gets a clock of the test's own (performance.now, setTimeout and clearTimeout) before any
// of its scripts, which the test moves on and which runs the timers that fall due in order. The
// samples are judged against the colours the classic script's steps give at the page's time.

namespace {

constexpr int viewport = 200;
// A page twice the viewport's height: the thumb runs from 16 px to about 100 px down.
const QPoint thumbCentre(viewport - 8, 58);

enum class Engine { Chromium, Firefox };

// An effect as the classic script steps it: the colour shown `t` ms after it started.
struct Effect
{
    QString name;
    QString code;
    // The Blinker's colours, count and interval; or the Fader's start, range, step and delay.
    QList<WebRgb> colours;
    int count = 0;
    int interval = 0;
    qint64 start = 0;
    qint64 range = 0;
    qint64 step = 0;

    bool isFader() const { return colours.isEmpty(); }
    int period() const { return isFader() ? int(std::max<qint64>(interval, 1)) : interval; }

    // Step n comes at n periods; the first at once.
    WebRgb shownAfterSteps(qint64 steps) const
    {
        if (isFader()) {
            qint64 value = start;
            for (qint64 n = 0; n <= steps; ++n)
                value = value + step > start + range ? start : value + step;
            return WebRgb(value % 0x1000000);
        }
        int tick = 0;
        WebRgb shown = colours.first();
        for (qint64 n = 0; n <= steps; ++n) {
            tick = tick >= count ? 0 : tick + 1;
            if (tick >= 1 && tick <= colours.size())
                shown = colours[tick - 1];
        }
        return shown;
    }
};

Effect blinker(QList<TColor> colours, int interval)
{
    std::array<TColor, 12> all;
    all.fill(clSilver);
    Effect effect;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        all[std::size_t(i)] = colours[i];
        effect.colours << ScrollbarColours::rgbOf(colours[i]);
    }
    effect.count = int(colours.size());
    const auto settings
        = BlinkerSettings::read(QString::number(effect.count), QString::number(interval), all);
    effect.interval = settings->interval;
    effect.code = ModernScrollbarCode::blinker(
        QString::number(effect.count), QString::number(interval), all);
    return effect;
}

Effect fader(qint64 delay, qint64 start, qint64 range, qint64 step)
{
    Effect effect;
    effect.interval = int(delay);
    effect.start = start;
    effect.range = range;
    effect.step = step;
    effect.code = ModernScrollbarCode::fader(QString::number(delay), QString::number(start),
        QString::number(range), QString::number(step));
    return effect;
}

QString hex(WebRgb rgb)
{
    return ScrollbarColours::hexText(rgb);
}

// Milliseconds since the page's DOMContentLoaded, when the effect starts (the listener below
// comes before the effect's own, in the same task).
const QString pageClock = u"performance.now() - effectStarted"_s;

// The face colour the effect last gave the bar: the one rule of the style sheet it adopts.
const QString shownFace = u"document.adoptedStyleSheets.at(-1).cssRules[0].style"
                          u".getPropertyValue('--scrollbar-face').trim()"_s;

const char16_t startMark[]
    = u"<script>document.addEventListener('DOMContentLoaded', () => {\n"
      u"    window.effectStarted = performance.now();\n}, { once: true });</script>\n";

// Firefox's page clock, before the page's own scripts: it stands until advance(ms) moves it,
// running each timer that falls due on the way at its own time, in the order they fall due.
// pending() tells how many timers wait, so that the test sees when the effect has heard of a
// change that Firefox tells the page on its own time (reduced motion, a hidden page).
const char16_t clockShim[] = uR"(<script>
(() => {
    let now = 0, nextId = 1, made = 0;
    const timers = new Map();
    performance.now = () => now;
    window.setTimeout = (callback, wait, ...args) => {
        const id = nextId++;
        timers.set(id, { due: now + Math.max(0, Number(wait) || 0), made: made++,
            run: () => callback(...args) });
        return id;
    };
    window.clearTimeout = (id) => { timers.delete(id); };
    window.pageClock = {
        advance(ms) {
            const end = now + ms;
            for (;;) {
                let first = null;
                for (const [id, timer] of timers) {
                    if (timer.due <= end && (!first || timer.due < first[1].due
                            || (timer.due === first[1].due && timer.made < first[1].made)))
                        first = [id, timer];
                }
                if (!first)
                    break;
                timers.delete(first[0]);
                now = Math.max(now, first[1].due);
                first[1].run();
            }
            now = end;
            return now;
        },
        pending: () => timers.size,
    };
})();
</script>
)";

} // namespace

// One sample: the page's time since the effect started and the thumb's colour then.
struct Sample
{
    double time = 0;
    WebRgb colour = 0;
};

class tst_Effects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void stepsAsBefore_data();
    void stepsAsBefore();
    void reducedMotionMidPage_stopsAndStartsAgain_data();
    void reducedMotionMidPage_stopsAndStartsAgain();
    void hiddenPage_pausesAndGoesOn_data();
    void hiddenPage_pausesAndGoesOn();
    void pauseSwitch_holdsTheEffect_data();
    void pauseSwitch_holdsTheEffect();
    void redBlinker_atMostThreeFlashesASecond_data();
    void redBlinker_atMostThreeFlashesASecond();

private:
    QString load(Engine engine, const Effect &effect);
    // Lets the page run exactly `ms` more of its clock: Chromium's virtual one, Firefox's the
    // test's own. False, with m_failure telling why, when the clock did not run.
    bool advance(Engine engine, int ms);
    Sample sample(Engine engine);
    // Samples every `every` ms over `ms`; m_failure tells of a clock that did not run.
    QList<Sample> run(Engine engine, int ms, int every);
    void setReducedMotion(Engine engine, bool reduce);
    void setHidden(Engine engine, bool hidden);
    // Whether the effect has heard of a change Firefox tells its page on its own time: a timer
    // waits while it runs, none while it stands. Chromium tells the page at once.
    bool effectHeard(Engine engine, bool running);
    // Chromium's painted thumb against the colour the last sample read from the page: the
    // effect held by its own switch, the clock let go for the screenshot. Empty when they
    // agree; always empty for Firefox, whose screenshots leave the bar out.
    QString painted(Engine engine, const Sample &last);
    QString evaluate(Engine engine, const QString &expression);

    QTemporaryDir m_dir;
    QString startChromium();

    std::unique_ptr<ChromiumDevTools> m_chromiumSession;
    ChromiumDevTools *m_chromiumTools = nullptr;
    FirefoxMarionette m_firefox;
    QString m_chromiumFailure;
    QString m_firefoxFailure;
    QString m_firefoxPage;
    QString m_hiddenBy;
    QString m_failure;
    int m_pages = 0;
};

Q_DECLARE_METATYPE(Engine)
Q_DECLARE_METATYPE(Effect)

void tst_Effects::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_chromiumFailure = startChromium();
    QVERIFY2(m_chromiumFailure.isEmpty(), qPrintable(m_chromiumFailure));

    const QString firefox = InstalledBrowsers::firefox();
    QVERIFY2(!firefox.isEmpty(), "firefox-esr is missing: ./build.sh test installs it");
    m_firefoxFailure = m_firefox.start(firefox, m_dir.filePath(u"firefox-profile"_s),
        { u"user_pref(\"widget.gtk.overlay-scrollbars.enabled\", false);"_s,
            u"user_pref(\"ui.prefersReducedMotion\", 0);"_s });
    QVERIFY2(m_firefoxFailure.isEmpty(), qPrintable(m_firefoxFailure));
    m_firefoxPage = m_firefox.call(u"WebDriver:GetWindowHandle"_s).toString();
}

// A fresh browser for each page: one left paused on its virtual clock while Firefox runs
// would not draw again.
QString tst_Effects::startChromium()
{
    const QString chromium = InstalledBrowsers::chromium();
    if (chromium.isEmpty())
        return u"chromium is missing: ./build.sh test installs it"_s;
    QStringList args { u"--headless"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
        u"--user-data-dir="_s + m_dir.filePath(u"chromium-profile"_s),
        u"--window-size=%1,%1"_s.arg(viewport), u"about:blank"_s };
    if (InstalledBrowsers::chromiumNeedsNoSandbox())
        args.prepend(u"--no-sandbox"_s);
    m_chromiumSession.reset();
    m_chromiumSession = std::make_unique<ChromiumDevTools>();
    m_chromiumTools = m_chromiumSession.get();
    const QString failure
        = m_chromiumTools->start(chromium, args, m_dir.filePath(u"chromium.log"_s));
    if (!failure.isEmpty())
        return failure;
    m_chromiumTools->call(u"Emulation.setDeviceMetricsOverride"_s,
        { { u"width"_s, viewport }, { u"height"_s, viewport }, { u"deviceScaleFactor"_s, 1 },
            { u"mobile"_s, false } });
    return m_chromiumTools->error();
}

void tst_Effects::cleanupTestCase()
{
    m_chromiumSession.reset();
    m_firefox.close();
}

QString tst_Effects::evaluate(Engine engine, const QString &expression)
{
    if (engine == Engine::Chromium) {
        const QJsonObject result = m_chromiumTools->call(
            u"Runtime.evaluate"_s, { { u"expression"_s, u"String("_s + expression + u")"_s } });
        return result.value(u"result"_s)[u"value"_s].toString();
    }
    return m_firefox.evaluate(u"return String("_s + expression + u");"_s).toString();
}

QString tst_Effects::load(Engine engine, const Effect &effect)
{
    m_failure.clear();
    const QString text = u"<!DOCTYPE html><html><head>"_s + QString::fromUtf16(startMark)
        + (engine == Engine::Firefox ? QString::fromUtf16(clockShim) : QString()) + effect.code
        + u"</head><body style=\"margin:0\"><div style=\"height:%1px\">Effect</div></body></html>"_s
              .arg(2 * viewport);
    const QString file = m_dir.filePath(u"page-%1.html"_s.arg(m_pages++));
    QFile page(file);
    if (!page.open(QIODevice::WriteOnly))
        return page.errorString();
    if (engine == Engine::Chromium) {
        // The page is written into the document once the clock stands, so that the effect
        // starts on it, not in the real time the loading takes.
        QString json
            = QString::fromUtf8(QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact));
        json.replace(u"</"_s, u"<\\/"_s);
        page.write((u"<!DOCTYPE html><html><head><script>\nfunction writePage() {\n"
                    u"    document.open();\n    document.write(%1[0]);\n    document.close();\n"
                    u"    return typeof effectStarted;\n}\n</script></head></html>\n"_s.arg(json))
                       .toUtf8());
    } else {
        page.write(text.toUtf8());
    }
    page.close();
    const QString url = QUrl::fromLocalFile(file).toString();
    if (engine == Engine::Chromium) {
        const QString failure = startChromium();
        if (!failure.isEmpty())
            return failure;
        m_chromiumTools->call(u"Page.setLifecycleEventsEnabled"_s, { { u"enabled"_s, true } });
        m_chromiumTools->call(u"Page.navigate"_s, { { u"url"_s, url } });
        m_chromiumTools->waitFor(u"Page.loadEventFired"_s);
        // Chromium's own early work on a new page (its paint timing, up to network idle) runs
        // on the machine's clock; a screenshot on the stopped virtual clock before it is done
        // now and then never comes. (The page it starts with says so first, without "init".)
        for (bool navigated = false; m_chromiumTools->error().isEmpty();) {
            const QString name
                = m_chromiumTools->waitFor(u"Page.lifecycleEvent"_s).value(u"name"_s).toString();
            navigated = navigated || name == u"init"_s;
            if (navigated && name == u"networkIdle"_s)
                break;
        }
        m_chromiumTools->call(u"Emulation.setVirtualTimePolicy"_s, { { u"policy"_s, u"pause"_s } });
        if (!m_chromiumTools->error().isEmpty())
            return m_chromiumTools->error();
        const QString started = evaluate(engine, u"writePage()"_s);
        if (started != u"number"_s)
            return u"the effect did not start: "_s + started + m_chromiumTools->error();
        return QString();
    }
    // The page in front, with motion, whatever a failed case left.
    setHidden(Engine::Firefox, false);
    setReducedMotion(Engine::Firefox, false);
    m_firefox.call(u"WebDriver:Navigate"_s, { { u"url"_s, url } });
    return m_firefox.error();
}

bool tst_Effects::advance(Engine engine, int ms)
{
    if (engine == Engine::Chromium) {
        // The budget runs, then the clock stands again until the next one.
        m_chromiumTools->call(u"Emulation.setVirtualTimePolicy"_s,
            { { u"policy"_s, u"advance"_s }, { u"budget"_s, ms } });
        if (m_chromiumTools->error().isEmpty())
            m_chromiumTools->waitFor(u"Emulation.virtualTimeBudgetExpired"_s);
        if (!m_chromiumTools->error().isEmpty())
            m_failure = u"the virtual clock did not run: "_s + m_chromiumTools->error();
        return m_chromiumTools->error().isEmpty();
    }
    bool isNumber = false;
    evaluate(engine, u"pageClock.advance(%1)"_s.arg(ms)).toDouble(&isNumber);
    if (!isNumber)
        m_failure = u"the page's clock did not run: "_s + m_firefox.error();
    return isNumber;
}

bool tst_Effects::effectHeard(Engine engine, bool running)
{
    if (engine == Engine::Chromium)
        return true;
    const QString expected = running ? u"1"_s : u"0"_s;
    return QTest::qWaitFor(
        [&] { return evaluate(engine, u"pageClock.pending()"_s) == expected; }, 5000);
}

QString tst_Effects::painted(Engine engine, const Sample &last)
{
    if (engine == Engine::Firefox)
        return QString();
    evaluate(engine, u"document.documentElement.dataset.scrollbarEffect = 'paused'"_s);
    m_chromiumTools->call(u"Emulation.setVirtualTimePolicy"_s, { { u"policy"_s, u"advance"_s } });
    const QImage shot = m_chromiumTools->screenshot(QRect(thumbCentre, QSize(1, 1)));
    if (shot.isNull())
        return u"no screenshot: "_s + m_chromiumTools->error();
    const WebRgb pixel = shot.pixel(0, 0) & 0xFFFFFF;
    const QString after = evaluate(engine, shownFace);
    if (pixel != last.colour || after != hex(last.colour)) {
        return u"painted %1, the page's colour %2 (%3 after the screenshot)"_s.arg(
            hex(pixel), hex(last.colour), after);
    }
    return QString();
}

Sample tst_Effects::sample(Engine engine)
{
    Sample sample;
    if (engine == Engine::Chromium) {
        // The colour the effect gave the thumb, read with the clock, which stands; a
        // screenshot on the stopped clock now and then never comes, so painted() compares the
        // pixels once the samples are done.
        const QString text = evaluate(engine, u"[%1, %2].join(';')"_s.arg(pageClock, shownFace));
        static const QRegularExpression face(u"^([\\d.]+);#([0-9A-Fa-f]{6})$"_s);
        const QRegularExpressionMatch match = face.match(text);
        if (!match.hasMatch()) {
            m_failure = u"no sample: "_s + text + m_chromiumTools->error();
            return { -1, 0xFFFFFFFF };
        }
        sample.time = match.captured(1).toDouble();
        sample.colour = WebRgb(match.captured(2).toUInt(nullptr, 16));
        return sample;
    }
    // Both read in one script, at one moment (the clock stands between advances anyway).
    const QString text = evaluate(engine,
        u"[%1, getComputedStyle(document.documentElement).scrollbarColor].join(';')"_s.arg(
            pageClock));
    static const QRegularExpression rgb(u"^([\\d.]+);rgb\\((\\d+), (\\d+), (\\d+)\\)"_s);
    const QRegularExpressionMatch match = rgb.match(text);
    if (!match.hasMatch()) {
        m_failure = u"no sample: "_s + text + m_firefox.error();
        return { -1, 0xFFFFFFFF };
    }
    sample.time = match.captured(1).toDouble();
    sample.colour = (match.captured(2).toUInt() << 16) | (match.captured(3).toUInt() << 8)
        | match.captured(4).toUInt();
    return sample;
}

QList<Sample> tst_Effects::run(Engine engine, int ms, int every)
{
    QList<Sample> samples;
    for (int t = 0; t < ms && m_failure.isEmpty(); t += every) {
        if (advance(engine, every))
            samples << sample(engine);
    }
    return samples;
}

void tst_Effects::setReducedMotion(Engine engine, bool reduce)
{
    if (engine == Engine::Chromium) {
        m_chromiumTools->call(u"Emulation.setEmulatedMedia"_s,
            { { u"features"_s,
                QJsonArray { QJsonObject { { u"name"_s, u"prefers-reduced-motion"_s },
                    { u"value"_s, reduce ? u"reduce"_s : u"no-preference"_s } } } } });
        // The page hears of the change when it next draws, which the clock standing would not
        // bring: a screenshot draws it at once (the one screenshot on the stopped clock left).
        if (m_chromiumTools->screenshot(QRect(thumbCentre, QSize(1, 1))).isNull())
            m_failure = u"no screenshot after reduced motion: "_s + m_chromiumTools->error();
        return;
    }
    m_firefox.evaluate(
        u"Services.prefs.setIntPref('ui.prefersReducedMotion', %1); return 1;"_s.arg(int(reduce)),
        true);
}

void tst_Effects::setHidden(Engine engine, bool hidden)
{
    if (engine == Engine::Chromium) {
        // Another tab in front hides the page, as a visitor's would.
        if (hidden) {
            const QJsonObject created = m_chromiumTools->call(u"Target.createTarget"_s,
                { { u"url"_s, u"about:blank"_s }, { u"background"_s, false } }, true);
            m_chromiumTools->call(u"Target.activateTarget"_s,
                { { u"targetId"_s, created.value(u"targetId"_s) } }, true);
            m_hiddenBy = created.value(u"targetId"_s).toString();
        } else {
            m_chromiumTools->call(u"Target.closeTarget"_s, { { u"targetId"_s, m_hiddenBy } }, true);
            const QJsonObject own = m_chromiumTools->call(u"Target.getTargetInfo"_s);
            m_chromiumTools->call(u"Target.activateTarget"_s,
                { { u"targetId"_s, own.value(u"targetInfo"_s)[u"targetId"_s] } }, true);
        }
        return;
    }
    if (hidden) {
        m_firefox.call(u"WebDriver:NewWindow"_s, { { u"type"_s, u"tab"_s }, { u"focus"_s, true } });
        const QJsonArray handles = m_firefox.call(u"WebDriver:GetWindowHandles"_s).toArray();
        for (const QJsonValue &handle : handles) {
            if (handle.toString() != m_firefoxPage) {
                m_firefox.call(u"WebDriver:SwitchToWindow"_s,
                    { { u"handle"_s, handle }, { u"focus"_s, true } });
            }
        }
        m_firefox.call(u"WebDriver:SwitchToWindow"_s,
            { { u"handle"_s, m_firefoxPage }, { u"focus"_s, false } });
    } else {
        const QJsonArray handles = m_firefox.call(u"WebDriver:GetWindowHandles"_s).toArray();
        for (const QJsonValue &handle : handles) {
            if (handle.toString() != m_firefoxPage) {
                m_firefox.call(u"WebDriver:SwitchToWindow"_s,
                    { { u"handle"_s, handle }, { u"focus"_s, true } });
                m_firefox.call(u"WebDriver:CloseWindow"_s);
            }
        }
        m_firefox.call(u"WebDriver:SwitchToWindow"_s,
            { { u"handle"_s, m_firefoxPage }, { u"focus"_s, true } });
    }
}

namespace {

// The colour runs of the samples, each colour once per run.
QList<WebRgb> runsOf(const QList<Sample> &samples)
{
    QList<WebRgb> runs;
    for (const Sample &sample : samples) {
        if (runs.isEmpty() || runs.last() != sample.colour)
            runs << sample.colour;
    }
    return runs;
}

QString described(const QList<Sample> &samples)
{
    QStringList texts;
    for (const Sample &sample : samples)
        texts << u"%1 ms %2"_s.arg(qRound(sample.time)).arg(hex(sample.colour));
    return texts.join(u", "_s);
}

// The runs of colours against the steps' own as far as the page's clock has come, and each
// sample against the step due at its time (one on the very moment of a step may show it or the
// one before: the clocks keep tenths of a millisecond or so).
QString mismatch(const Effect &effect, const QList<Sample> &samples)
{
    if (samples.isEmpty())
        return u"no samples"_s;
    const int period = effect.period();
    QList<WebRgb> expected;
    const qint64 last = qint64(samples.last().time) / period + 1;
    for (qint64 n = 0; n <= last; ++n) {
        const WebRgb colour = effect.shownAfterSteps(n);
        if (expected.isEmpty() || expected.last() != colour)
            expected << colour;
    }
    const QList<WebRgb> runs = runsOf(samples);
    if (runs.size() < 3 || runs != expected.mid(0, runs.size()))
        return u"runs of colours not the steps' own: "_s + described(samples);
    for (const Sample &sample : samples) {
        const qint64 late = qint64(std::floor((sample.time + 1) / period));
        const qint64 early = qint64(std::floor((sample.time - 1) / period));
        if (sample.colour != effect.shownAfterSteps(late)
            && sample.colour != effect.shownAfterSteps(early)) {
            return u"at %1 ms %2, not step %3's %4: "_s.arg(sample.time)
                       .arg(hex(sample.colour))
                       .arg(late)
                       .arg(hex(effect.shownAfterSteps(late)))
                + described(samples);
        }
    }
    return QString();
}

// One row for each engine, for the cases that run alike in both.
void addEngineRows()
{
    QTest::addColumn<Engine>("engine");
    QTest::newRow("chromium") << Engine::Chromium;
    QTest::newRow("firefox") << Engine::Firefox;
}

} // namespace

void tst_Effects::stepsAsBefore_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<int>("sampleEvery");
    for (const auto &[engine, name] :
        { std::pair { Engine::Chromium, "chromium" }, std::pair { Engine::Firefox, "firefox" } }) {
        QTest::addRow("%s: blinker red, blue every 1000 ms", name)
            << engine << blinker({ clRed, clBlue }, 1000) << 250;
        QTest::addRow("%s: blinker three colours, count 4, every 500 ms", name)
            << engine << blinker({ clRed, clBlue, clLime, clRed }, 500) << 125;
        QTest::addRow("%s: fader 800000 in steps of 16 every 250 ms", name)
            << engine << fader(250, 0x800000, 160, 16) << 125;
    }
}

void tst_Effects::stepsAsBefore()
{
    QFETCH(Engine, engine);
    QFETCH(Effect, effect);
    QFETCH(int, sampleEvery);
    QVERIFY(effect.code.contains(u"<script>"_s));
    const QString failure = load(engine, effect);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QList<Sample> samples = run(engine, 12 * effect.period(), sampleEvery);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    const QString wrong = mismatch(effect, samples);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QString unpainted = painted(engine, samples.last());
    QVERIFY2(unpainted.isEmpty(), qPrintable(unpainted));
}

void tst_Effects::reducedMotionMidPage_stopsAndStartsAgain_data()
{
    addEngineRows();
}

void tst_Effects::reducedMotionMidPage_stopsAndStartsAgain()
{
    QFETCH(Engine, engine);
    const Effect effect = blinker({ clRed, clBlue, clLime }, 400);
    QVERIFY2(load(engine, effect).isEmpty(), "the page did not load");
    const QList<Sample> moving = run(engine, 1600, 100);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QVERIFY2(runsOf(moving).size() >= 3, qPrintable(described(moving)));
    setReducedMotion(engine, true);
    // (Firefox tells its page process of the preference on its own time.)
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(engine, u"matchMedia('(prefers-reduced-motion: reduce)').matches"_s), u"true"_s,
        5000);
    QVERIFY2(effectHeard(engine, false), "the effect runs on for reduced motion");
    // Stopped at once, on the colour it showed: one colour over several intervals.
    QVERIFY2(advance(engine, 100), qPrintable(m_failure));
    const QList<Sample> still = run(engine, 2000, 100);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QVERIFY2(runsOf(still).size() == 1, qPrintable(described(still)));
    QCOMPARE(hex(still.first().colour), hex(moving.last().colour));
    setReducedMotion(engine, false);
    QVERIFY2(effectHeard(engine, true), "the effect does not go on without reduced motion");
    const QList<Sample> again = run(engine, 1600, 100);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QVERIFY2(runsOf(again).size() >= 3, qPrintable(described(again)));
    const QString unpainted = painted(engine, again.last());
    QVERIFY2(unpainted.isEmpty(), qPrintable(unpainted));
}

void tst_Effects::hiddenPage_pausesAndGoesOn_data()
{
    addEngineRows();
}

void tst_Effects::hiddenPage_pausesAndGoesOn()
{
    QFETCH(Engine, engine);
    const Effect effect = blinker({ clRed, clBlue, clLime }, 1000);
    QVERIFY2(load(engine, effect).isEmpty(), "the page did not load");
    QVERIFY2(advance(engine, 300), qPrintable(m_failure));
    const Sample before = sample(engine);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QCOMPARE(before.colour, WebRgb(0xFF0000));
    setHidden(engine, true);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(engine, u"document.visibilityState"_s), u"hidden"_s, 5000);
    QVERIFY2(effectHeard(engine, false), "the effect runs on in a hidden page");
    // Hidden for three intervals: no step is taken, though the page's clock runs.
    QVERIFY2(advance(engine, 3000), qPrintable(m_failure));
    setHidden(engine, false);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(engine, u"document.visibilityState"_s), u"visible"_s, 5000);
    QVERIFY2(effectHeard(engine, true), "the effect does not go on in the page shown again");
    const Sample back = sample(engine);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QVERIFY2(qAbs(back.time - before.time - 3000) < 1, qPrintable(QString::number(back.time)));
    QCOMPARE(hex(back.colour), hex(0xFF0000));
    // It goes on where it stood: the next colour, blue, then lime; not a step skipped.
    const QList<Sample> after = run(engine, 2400, 200);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    const QList<WebRgb> runs = runsOf(after);
    QVERIFY2(runs.size() >= 2 && runs.at(0) == 0xFF0000 && runs.at(1) == 0x0000FF,
        qPrintable(described(after)));
    // With the 700 ms that were left, not at once nor a whole interval later: red until then,
    // blue for the interval after it, then lime.
    const double left = 1000 - before.time;
    for (const Sample &s : after) {
        const double since = s.time - back.time;
        const WebRgb expected = since < left ? 0xFF0000 : since < left + 1000 ? 0x0000FF : 0x00FF00;
        QVERIFY2(s.colour == expected, qPrintable(described(after)));
    }
    const QString unpainted = painted(engine, after.last());
    QVERIFY2(unpainted.isEmpty(), qPrintable(unpainted));
}

void tst_Effects::pauseSwitch_holdsTheEffect_data()
{
    addEngineRows();
}

void tst_Effects::pauseSwitch_holdsTheEffect()
{
    QFETCH(Engine, engine);
    const Effect effect = blinker({ clRed, clBlue, clLime }, 400);
    QVERIFY2(load(engine, effect).isEmpty(), "the page did not load");
    QVERIFY2(advance(engine, 500), qPrintable(m_failure));
    evaluate(engine, u"document.documentElement.dataset.scrollbarEffect = 'paused'"_s);
    QVERIFY2(advance(engine, 100), qPrintable(m_failure));
    const QList<Sample> held = run(engine, 2000, 100);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QVERIFY2(runsOf(held).size() == 1, qPrintable(described(held)));
    // Held on the colour shown at 500 ms: the second.
    QCOMPARE(hex(held.first().colour), hex(effect.colours.at(1)));
    evaluate(engine, u"delete document.documentElement.dataset.scrollbarEffect"_s);
    const QList<Sample> again = run(engine, 1600, 100);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QVERIFY2(runsOf(again).size() >= 3, qPrintable(described(again)));
    const QString unpainted = painted(engine, again.last());
    QVERIFY2(unpainted.isEmpty(), qPrintable(unpainted));
}

void tst_Effects::redBlinker_atMostThreeFlashesASecond_data()
{
    addEngineRows();
}

// Red and a grey of its luminance asked for every 100 ms: a red flash on each change, which
// the code slows to a third of a second.
void tst_Effects::redBlinker_atMostThreeFlashesASecond()
{
    QFETCH(Engine, engine);
    const Effect effect = blinker({ clRed, 0x767676 }, 100);
    QCOMPARE(effect.interval, ScrollbarColours::flashGap);
    QVERIFY2(load(engine, effect).isEmpty(), "the page did not load");
    constexpr int every = 50;
    const QList<Sample> samples = run(engine, 3000, every);
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    QList<double> changes;
    for (qsizetype i = 1; i < samples.size(); ++i) {
        if (samples[i].colour != samples[i - 1].colour)
            changes << samples[i].time;
    }
    QVERIFY2(changes.size() >= 4, qPrintable(described(samples)));
    // Four changes span three intervals: a second at 334 ms, 300 ms at the 100 ms asked for.
    // The samples see a change up to one sample late on the page's clock.
    for (qsizetype i = 3; i < changes.size(); ++i)
        QVERIFY2(changes[i] - changes[i - 3] >= 1000 - every, qPrintable(described(samples)));
    const QString unpainted = painted(engine, samples.last());
    QVERIFY2(unpainted.isEmpty(), qPrintable(unpainted));
}

QTEST_MAIN(tst_Effects)
#include "tst_effects.moc"
