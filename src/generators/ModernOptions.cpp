// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernOptions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int ModernOptions::barPixels() const
{
    switch (width) {
    case Width::Standard:
        return standardPixels;
    case Width::Thin:
        return thinPixels;
    case Width::Pixels:
        break;
    }
    return std::clamp(pixels, minimumPixels, maximumPixels);
}

bool ModernOptions::firefoxThin() const
{
    return width == Width::Thin || (width == Width::Pixels && barPixels() < firefoxThinBelow);
}

bool ModernOptions::selectorIsWritable(const QString &selector)
{
    if (selector.trimmed().isEmpty())
        return false;
    for (const QStringView barred : { u"{", u"}", u";", u"/*", u"*/", u"<", u"@", u"\\", u"::" }) {
        if (selector.contains(barred))
            return false;
    }
    for (const QChar c : selector) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

namespace {

// What Firefox's track can be: the property the style sheet reads, the part colour it holds,
// and its name in the designer's words. The track tone (derived, no part of its own) is the
// default.
struct FirefoxTrackPart
{
    ModernOptions::FirefoxTrack track;
    QString property;
    WebRgb ScrollbarPartColors::*colour;
    QString name;
};

const FirefoxTrackPart *firefoxTrackPart(ModernOptions::FirefoxTrack track)
{
    using Track = ModernOptions::FirefoxTrack;
    static const FirefoxTrackPart parts[] = {
        { Track::DarkShadow, u"--scrollbar-darkshadow"_s, &ScrollbarPartColors::darkShadow,
            u"3D-shadow colour"_s },
        { Track::Shadow, u"--scrollbar-shadow"_s, &ScrollbarPartColors::shadow,
            u"shadow colour"_s },
        { Track::Light3D, u"--scrollbar-3dlight"_s, &ScrollbarPartColors::light3d,
            u"3D-light colour"_s },
        { Track::Highlight, u"--scrollbar-highlight"_s, &ScrollbarPartColors::highlight,
            u"highlight colour"_s },
    };
    const auto found = std::find_if(std::begin(parts), std::end(parts),
        [track](const FirefoxTrackPart &part) { return part.track == track; });
    return found == std::end(parts) ? nullptr : found;
}

} // namespace

QString ModernOptions::firefoxTrackProperty(FirefoxTrack track)
{
    const FirefoxTrackPart *part = firefoxTrackPart(track);
    return part ? part->property : u"--scrollbar-track"_s;
}

WebRgb ModernOptions::firefoxTrackColour(const ScrollbarPartColors &colors, FirefoxTrack track)
{
    const FirefoxTrackPart *part = firefoxTrackPart(track);
    return part ? colors.*(part->colour) : colors.trackTone();
}

QString ModernOptions::firefoxTrackName(FirefoxTrack track)
{
    const FirefoxTrackPart *part = firefoxTrackPart(track);
    return part ? part->name : u"track colour"_s;
}
