// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectCosts.h"

#include "ChromiumDevTools.h"
#include "ModernScrollbarCode.h"

#include <algorithm>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Measures how busy a page's main thread stays in headless Chromium while scroll bar effects run,
// and judges the results against limits. `measure` builds a set of head codes, writes each into a
// test page of its own in a temporary folder and has `busyMs` load it over one shared DevTools
// connection. The medians go into a hash keyed by page name, from which the table and the budget
// lines are then made. Failures travel as -1 or as MISS lines, so the benchmark carries on. The
// settings of the connection, such as the enabled Performance domain, must be in place before the
// first page.
constexpr int paragraphs = 5000;
// Keep this a whole number of seconds: the table's heading divides it by 1000 as an integer.
constexpr int measuredMs = 5000;
// The page's own work after its load (layout of 5,000 paragraphs, then idle tasks) is done by then.
constexpr int settleMs = 2500;

QString pageText(const QString &headCode)
{
    QString body;
    // A paragraph takes at most 73 characters (with a four-digit number), so 80 each lets the text
    // grow without reallocating.
    body.reserve(paragraphs * 80);
    for (int i = 0; i < paragraphs; ++i) {
        body += u"<p>Paragraph %1 of the sample page, with a little text to lay out.</p>\n"_s.arg(
            i + 1);
    }
    // The head code is joined with + rather than filled in by arg(), so a % sequence in its CSS or
    // script stays as it is.
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\">"_s + headCode + u"</head><body>"_s
        + body + u"</body></html>"_s;
}

// The head code without its script: the mode's design standing still.
QString staticCode(const QString &code)
{
    const qsizetype end = code.indexOf(u"</style>\r\n"_s);
    // The 10 is the length of the marker, `</style>` plus CR and LF: found at 300, the first 310
    // characters stay. Code without the marker comes back whole, script included.
    return end < 0 ? code : code.left(end + 10);
}

// What any visible change at an effect's rate costs: a 1 px box changing its colour every
// `delay` ms, no scroll bar code at all.
QString oneBoxCode(int delay)
{
    // The script sits in the head, where document.body does not exist yet, hence the wait for
    // DOMContentLoaded. Each step sets the next timeout itself, starting with white and then
    // alternating with black.
    return u"<script>document.addEventListener('DOMContentLoaded', () => {"_s
           u"const box = document.body.appendChild(document.createElement('div'));"_s
           u"box.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px';"_s
           u"let n = 0;"_s
           u"(function step() { box.style.background = n++ % 2 ? '#000' : '#fff';"_s
           u"setTimeout(step, %1); })(); });</script>"_s.arg(delay);
}

// `name` is both the table's label and the key of the results, so two pages must not share one.
struct Page
{
    QString name;
    QString headCode;
    bool hidden = false;
};

double median(QList<double> values)
{
    // For an even count this takes the upper middle value: index 2 of 4. A failed run (-1) sorts
    // first, so of three runs one failure still leaves a real time, while two give -1.
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// The page's main thread busy time (Chromium's TaskDuration) over the measured seconds.
double busyMs(ChromiumDevTools &chromium, const QString &url, bool hidden)
{
    chromium.call(u"Page.navigate"_s, { { u"url"_s, url } });
    chromium.waitFor(u"Page.loadEventFired"_s);
    QString other;
    if (hidden) {
        // Another tab in front, as a visitor's would be.
        const QJsonObject created
            = chromium.call(u"Target.createTarget"_s, { { u"url"_s, u"about:blank"_s } }, true);
        other = created.value(u"targetId"_s).toString();
        chromium.call(u"Target.activateTarget"_s, { { u"targetId"_s, other } }, true);
    }
    // Comes after the tab switch, so that the switch is over too when measuring starts.
    QThread::msleep(settleMs);
    const auto taskSeconds = [&chromium] {
        const QJsonObject metrics = chromium.call(u"Performance.getMetrics"_s);
        for (const QJsonValue &metric : metrics.value(u"metrics"_s).toArray()) {
            if (metric[u"name"_s].toString() == u"TaskDuration"_s)
                return metric[u"value"_s].toDouble();
        }
        // No such metric in the answer: negative, which no real duration can be.
        return -1.0;
    };
    const double before = taskSeconds();
    QThread::msleep(measuredMs);
    const double after = taskSeconds();
    // Undone after the second reading, so its work is not counted. Without it the next page would
    // load behind the other tab and be measured as hidden.
    if (hidden) {
        chromium.call(u"Target.closeTarget"_s, { { u"targetId"_s, other } }, true);
        const QJsonObject own = chromium.call(u"Target.getTargetInfo"_s);
        chromium.call(u"Target.activateTarget"_s,
            { { u"targetId"_s, own.value(u"targetInfo"_s)[u"targetId"_s] } }, true);
    }
    // TaskDuration is a running total in seconds, hence the difference: 1.20 before and 1.26 after
    // give 60 ms.
    return before < 0 || after < 0 ? -1 : (after - before) * 1000;
}

// Whole milliseconds, with a tenth below ten: a page that stands still costs well under one.
QString ms(double value)
{
    return value < 10 ? QString::number(value, 'f', 1) : QString::number(qRound(value));
}

} // namespace

namespace EffectCosts {

QStringList measure(QTextStream &out, int repetitions)
{
    QStringList budget;
    QString chromium;
    for (const QString &name : { u"chromium"_s, u"chromium-browser"_s }) {
        chromium = QStandardPaths::findExecutable(name);
        if (!chromium.isEmpty())
            break;
    }
    QTemporaryDir dir;
    if (chromium.isEmpty() || !dir.isValid()) {
        budget << u"- MISS: effect costs not measured: chromium is missing"_s;
        return budget;
    }

    ModernOptions pageOnly;
    pageOnly.scope = ModernOptions::Scope::PageOnly;
    const QString fader
        = ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s); // Default Blue
    const QString faderPageOnly
        = ModernScrollbarCode::fader(u"13"_s, u"2000050"_s, u"70"_s, u"1"_s, pageOnly);
    // Two close greys: no flash, so the 100 ms stay.
    std::array<TColor, 12> greys;
    greys.fill(clSilver);
    greys[1] = 0xC8C8C8;
    const QString blinker = ModernScrollbarCode::blinker(u"2"_s, u"100"_s, greys);
    const QString blinkerPageOnly = ModernScrollbarCode::blinker(u"2"_s, u"100"_s, greys, pageOnly);
    // The budget lines at the end look results up by these names, so a renamed page must be
    // renamed there as well.
    const QList<Page> pages {
        { u"no code"_s, QString() },
        { u"Fader's static design"_s, staticCode(fader) },
        { u"Fader, every scroller"_s, fader },
        { u"Fader, the page only"_s, faderPageOnly },
        { u"Blinker's static design"_s, staticCode(blinker) },
        { u"Blinker 100 ms, every scroller"_s, blinker },
        { u"Blinker 100 ms, the page only"_s, blinkerPageOnly },
        { u"Fader, every scroller, hidden tab"_s, fader, true },
        { u"no code, hidden tab"_s, QString(), true },
        { u"1 px box changing every 13 ms (no scroll bar code)"_s, oneBoxCode(13) },
        { u"1 px box changing every 100 ms (no scroll bar code)"_s, oneBoxCode(100) },
    };

    // Declared after `dir`, so it is destroyed first, before `dir` removes the profile and the
    // pages.
    ChromiumDevTools devTools;
    QStringList args { u"--headless"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
        u"--user-data-dir="_s + dir.filePath(u"profile"_s), u"--window-size=1024,768"_s,
        u"about:blank"_s };
    // Chromium refuses to run as root with its sandbox on.
    if (::geteuid() == 0)
        args.prepend(u"--no-sandbox"_s);
    const QString failure = devTools.start(chromium, args, dir.filePath(u"chromium.log"_s));
    if (!failure.isEmpty()) {
        budget << u"- MISS: effect costs not measured: "_s + failure;
        return budget;
    }
    // Without this getMetrics would list no TaskDuration and every page would give -1.
    devTools.call(u"Performance.enable"_s);

    QHash<QString, double> busy;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString file = dir.filePath(u"page-%1.html"_s.arg(i));
        QFile page(file);
        if (!page.open(QIODevice::WriteOnly)
            || page.write(pageText(pages[i].headCode).toUtf8()) <= 0)
            continue;
        // Writes out what QFile still buffers before Chromium reads the file.
        page.close();
        QList<double> runs;
        // Each run loads the page afresh and takes 7.5 s plus loading; 11 pages three times need
        // over four minutes.
        for (int k = 0; k < repetitions; ++k)
            runs << busyMs(devTools, QUrl::fromLocalFile(file).toString(), pages[i].hidden);
        busy.insert(pages[i].name, median(runs));
    }

    out << "\nEffect costs: main thread busy over " << measuredMs / 1000 << " s, headless "
        << "Chromium, " << paragraphs << " paragraphs (median of " << repetitions << "):\n\n"
        << "| page | busy ms |\n|---|---:|\n";
    for (const Page &page : pages)
        out << "| " << page.name << " | " << ms(busy.value(page.name)) << " |\n";
    out << '\n';
    for (const Page &page : pages) {
        // A page that could not be written has no entry; the default of -1 reports it like a
        // failed measurement.
        if (busy.value(page.name, -1) < 0)
            budget << u"- MISS: effect costs not measured: %1 gave no busy time"_s.arg(page.name);
    }

    // A ratio to a page that stands still, well under a millisecond, would mean nothing: the
    // base counts as 1 ms at least, and the line says so.
    const auto line = [&budget, &busy](const QString &what, const QString &against, double limit) {
        const double base = busy.value(against);
        // With a base of 0.4 ms, 1.1 ms gives 1.10 and passes a limit of 1.2; with a base of 40
        // ms, 50 ms gives 1.25 and misses it.
        const double ratio = busy.value(what) / std::max(1.0, base);
        const QString baseText = ms(base) + (base < 1.0 ? u" ms, counted as 1 ms"_s : u" ms"_s);
        budget << u"- %1: %2 at most %3 x %4 (%5 ms against %6: %7 x)"_s.arg(
            ratio <= limit ? u"pass"_s : u"MISS"_s, what, QString::number(limit), against,
            ms(busy.value(what)), baseText, QString::number(ratio, 'f', 2));
    };
    line(u"Fader, every scroller"_s, u"Fader's static design"_s, 1.2);
    line(u"Fader, the page only"_s, u"Fader's static design"_s, 1.2);
    line(u"Blinker 100 ms, every scroller"_s, u"Blinker's static design"_s, 1.2);
    line(u"Blinker 100 ms, the page only"_s, u"Blinker's static design"_s, 1.2);
    // Both sides ran behind another tab, so what that tab costs is in both figures.
    line(u"Fader, every scroller, hidden tab"_s, u"no code, hidden tab"_s, 1.05);
    return budget;
}

} // namespace EffectCosts
