// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

using namespace Qt::StringLiterals;

QString DesignChecks::ratioText(double ratio)
{
    return QString::number(std::floor(ratio * 10) / 10, 'f', 1) + u":1"_s;
}

QStringList DesignChecks::contrastWarnings(const ScrollbarPartColors &colors)
{
    return contrastWarnings(QList { colors });
}

QStringList DesignChecks::blinkerWarnings(const BlinkerSettings &settings)
{
    QStringList warnings;
    const int interval = settings.requestedInterval;
    const qsizetype count = settings.colors.size();
    if (interval >= ScrollbarColours::flashGap || count < 2)
        return warnings;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype next = (k + 1) % count;
        if (ScrollbarColours::flashes(settings.colors[k], settings.colors[next])) {
            warnings << u"Colours %1 and %2 flash: every %3 ms is more than three flashes a "
                        u"second (WCAG 2.3.1), which can trigger seizures. The modern code "
                        u"slows such changes to three a second; use an interval of %4 ms or "
                        u"more, or closer colours."_s.arg(k + 1)
                            .arg(next + 1)
                            .arg(interval)
                            .arg(ScrollbarColours::flashGap);
            break;
        }
    }
    return warnings;
}

bool DesignChecks::faderFlashesTooOften(const FaderSettings &settings)
{
    constexpr qint64 colours = 0x1000000;
    if (settings.delay >= ScrollbarColours::flashGap || settings.step <= 0)
        return false;
    // A long round takes a fifth of a second to walk; the designer asks again for the same
    // settings as its checks are shown.
    struct Walked
    {
        qint64 delay, start, range, step;
        bool tooOften;
    };
    thread_local std::optional<Walked> lastWalk;
    if (lastWalk && lastWalk->delay == settings.delay && lastWalk->start == settings.start
        && lastWalk->range == settings.range && lastWalk->step == settings.step)
        return lastWalk->tooOften;
    // The script shows start, start + step, ... up to start + range, then jumps back to start:
    // n changes a round, the last one the jump. Two flashing changes fewer than `gap` ticks apart
    // are closer than a third of a second.
    const qint64 n = settings.range / settings.step + 1;
    const qint64 gap = (ScrollbarColours::flashGap + std::max<qint64>(settings.delay, 1) - 1)
        / std::max<qint64>(settings.delay, 1);
    const auto colourAt
        = [&](qint64 k) { return WebRgb((settings.start + (k % n) * settings.step) % colours); };
    // Before the jump the colours come round every 2^24 / gcd(step, 2^24) steps, so a longer
    // round is walked for its first period (and a gap more) and for the steps before the jump
    // back; the stretch between only repeats flashes already seen.
    const qint64 period = colours / std::gcd(settings.step, colours);
    const qint64 head = std::min(n, period + gap);
    const qint64 tail = n > head ? std::max(head, n - 1 - gap) : n;
    qint64 first = -1;
    qint64 last = -1;
    bool tooOften = false;
    const auto walk = [&](qint64 from, qint64 to) {
        ScrollbarColours::FlashFacts shown = ScrollbarColours::flashFacts(colourAt(from));
        for (qint64 k = from; k < to && !tooOften; ++k) {
            const ScrollbarColours::FlashFacts next = ScrollbarColours::flashFacts(colourAt(k + 1));
            if (ScrollbarColours::flashes(shown, next)) {
                tooOften = last >= 0 && k - last < gap;
                if (first < 0)
                    first = k;
                last = k;
            }
            shown = next;
        }
    };
    walk(0, head);
    if (tail < n) {
        // A flash before a skipped stretch is more than a gap from the jump back; right after
        // the head walk, the last one counts.
        if (tail > head)
            last = -1;
        walk(tail, n);
    }
    // From the last flash of a round to the first of the next.
    tooOften = tooOften || (first >= 0 && first + n - last < gap);
    lastWalk = Walked { settings.delay, settings.start, settings.range, settings.step, tooOften };
    return tooOften;
}

QStringList DesignChecks::faderWarnings(const FaderSettings &settings)
{
    if (!faderFlashesTooOften(settings))
        return {};
    return { u"The Fader's colour jumps far enough to flash more than three times a second "
             u"(WCAG 2.3.1). The modern code holds such jumps to three a second; a smaller step "
             u"or a longer loop interval avoids them."_s };
}

QStringList DesignChecks::contrastWarnings(const QList<ScrollbarPartColors> &designs)
{
    double thumb = std::numeric_limits<double>::infinity();
    double arrow = thumb;
    for (const ScrollbarPartColors &colors : designs) {
        thumb = std::min(thumb, ScrollbarColours::contrastRatio(colors.face, colors.trackTone()));
        arrow = std::min(arrow, ScrollbarColours::contrastRatio(colors.arrow, colors.face));
    }
    // An effect's colours are judged by the lowest among them, and the warning says so.
    const QString where = designs.size() > 1 ? u" at its lowest"_s : QString();
    QStringList warnings;
    if (thumb < minimumContrast) {
        warnings << u"Thumb against track: contrast %1%2, below 3:1. Visitors may not find the "
                    u"thumb (WCAG 1.4.11)."_s.arg(ratioText(thumb), where);
    }
    if (arrow < minimumContrast) {
        warnings << u"Arrows against button face: contrast %1%2, below 3:1. Visitors may not "
                    u"see the arrows (WCAG 1.4.11)."_s.arg(ratioText(arrow), where);
    }
    return warnings;
}

QString DesignChecks::everyScrollerEffectWarning()
{
    return u"With \"every scroller\", each step of the effect restyles every scrolling element "
           u"of the page, which keeps visitors' computers busy. \"The page only\" or a selector "
           u"costs far less."_s;
}

QString DesignChecks::endlessMotionWarning()
{
    return u"The effect runs as long as the page is open, with no way for the visitor to pause "
           u"it (WCAG 2.2.2 asks for one past five seconds). The modern code stands still for "
           u"visitors who ask for reduced motion."_s;
}
