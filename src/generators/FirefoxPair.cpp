// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirefoxPair.h"

#include "DesignChecks.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace FirefoxPair {

double lowestContrast(const QList<ScrollbarPartColors> &designs, ModernOptions::FirefoxTrack track)
{
    double lowest = std::numeric_limits<double>::infinity();
    for (const ScrollbarPartColors &colors : designs) {
        lowest = std::min(lowest,
            ScrollbarColours::contrastRatio(
                colors.face, ModernOptions::firefoxTrackColour(colors, track)));
    }
    return lowest;
}

QStringList warnings(const QList<ScrollbarPartColors> &designs, ModernOptions::FirefoxTrack track)
{
    if (designs.isEmpty())
        return {};
    const double lowest = lowestContrast(designs, track);
    if (lowest >= DesignChecks::minimumContrast)
        return {};
    const QString where = designs.size() > 1 ? u" at its lowest"_s : QString();
    return { u"Firefox shows only thumb and track: contrast %1%2, below 3:1 with the %3 as "
             u"its track. Visitors using Firefox may not find the thumb (WCAG 1.4.11)."_s.arg(
                 DesignChecks::ratioText(lowest), where, ModernOptions::firefoxTrackName(track)) };
}

std::optional<ModernOptions::FirefoxTrack> readableTrack(const QList<ScrollbarPartColors> &designs)
{
    using Track = ModernOptions::FirefoxTrack;
    if (designs.isEmpty())
        return std::nullopt;
    std::optional<Track> best;
    double bestContrast = 0;
    for (const Track track :
        { Track::DarkShadow, Track::Highlight, Track::Shadow, Track::Light3D }) {
        const double contrast = lowestContrast(designs, track);
        if (contrast >= DesignChecks::minimumContrast && contrast > bestContrast) {
            best = track;
            bestContrast = contrast;
        }
    }
    return best;
}

} // namespace FirefoxPair
