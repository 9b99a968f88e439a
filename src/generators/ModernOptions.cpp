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

QString ModernOptions::firefoxTrackProperty(FirefoxTrack track)
{
    switch (track) {
    case FirefoxTrack::TrackTone:
        break;
    case FirefoxTrack::DarkShadow:
        return u"--scrollbar-darkshadow"_s;
    case FirefoxTrack::Shadow:
        return u"--scrollbar-shadow"_s;
    case FirefoxTrack::Light3D:
        return u"--scrollbar-3dlight"_s;
    case FirefoxTrack::Highlight:
        return u"--scrollbar-highlight"_s;
    }
    return u"--scrollbar-track"_s;
}

WebRgb ModernOptions::firefoxTrackColour(const ScrollbarPartColors &colors, FirefoxTrack track)
{
    switch (track) {
    case FirefoxTrack::TrackTone:
        break;
    case FirefoxTrack::DarkShadow:
        return colors.darkShadow;
    case FirefoxTrack::Shadow:
        return colors.shadow;
    case FirefoxTrack::Light3D:
        return colors.light3d;
    case FirefoxTrack::Highlight:
        return colors.highlight;
    }
    return colors.trackTone();
}

QString ModernOptions::firefoxTrackName(FirefoxTrack track)
{
    switch (track) {
    case FirefoxTrack::TrackTone:
        break;
    case FirefoxTrack::DarkShadow:
        return u"3D-shadow colour"_s;
    case FirefoxTrack::Shadow:
        return u"shadow colour"_s;
    case FirefoxTrack::Light3D:
        return u"3D-light colour"_s;
    case FirefoxTrack::Highlight:
        return u"highlight colour"_s;
    }
    return u"track colour"_s;
}
