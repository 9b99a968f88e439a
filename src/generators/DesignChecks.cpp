// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignChecks.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString ratioText(double ratio)
{
    return QString::number(std::floor(ratio * 10) / 10, 'f', 1) + u":1"_s;
}

} // namespace

QStringList DesignChecks::contrastWarnings(const ScrollbarPartColors &colors)
{
    QStringList warnings;
    const double thumb = ScrollbarColours::contrastRatio(colors.face, colors.trackTone());
    if (thumb < minimumContrast) {
        warnings << u"Thumb against track: contrast %1, below 3:1. Visitors may not find the "
                    u"thumb (WCAG 1.4.11)."_s.arg(ratioText(thumb));
    }
    const double arrow = ScrollbarColours::contrastRatio(colors.arrow, colors.face);
    if (arrow < minimumContrast) {
        warnings << u"Arrows against button face: contrast %1, below 3:1. Visitors may not see "
                    u"the arrows (WCAG 1.4.11)."_s.arg(ratioText(arrow));
    }
    return warnings;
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

QStringList DesignChecks::faderWarnings(const FaderSettings &settings)
{
    QStringList warnings;
    if (settings.delay >= ScrollbarColours::flashGap)
        return warnings;
    const auto colour = [](qint64 value) { return WebRgb(value % 0x1000000); };
    const qint64 start = settings.start;
    // One step, and the jump back from the end of the range to the start.
    bool stepFlashes = ScrollbarColours::flashes(colour(start), colour(start + settings.step));
    qint64 last = start;
    if (settings.step > 0)
        last = start + (settings.range / settings.step) * settings.step;
    const qint64 ticksPerRound = settings.step > 0 ? settings.range / settings.step + 1 : 0;
    const bool wrapFlashes = ticksPerRound > 0
        && ticksPerRound * std::max<qint64>(settings.delay, 1) < ScrollbarColours::flashGap
        && ScrollbarColours::flashes(colour(last), colour(start));
    if (stepFlashes || wrapFlashes) {
        warnings << u"The Fader's colour jumps far enough to flash more than three times a "
                    u"second (WCAG 2.3.1). The modern code holds such jumps to three a second; a "
                    u"smaller step or a longer loop interval avoids them."_s;
    }
    return warnings;
}

QString DesignChecks::endlessMotionWarning()
{
    return u"The effect runs as long as the page is open, with no way for the visitor to pause "
           u"it (WCAG 2.2.2 asks for one past five seconds). The modern code stands still for "
           u"visitors who ask for reduced motion."_s;
}
