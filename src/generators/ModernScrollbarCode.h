#pragma once

#include "TColor.h"

#include <array>
#include <optional>
#include <QString>
#include <QStringList>

// A colour as 0xRRGGBB, the order of the web's hex colours.
using WebRgb = quint32;

// The seven colours a classic 3D scroll bar is drawn with. Without a track colour the track is
// the checker of face and highlight.
struct ScrollbarPartColors
{
    WebRgb face = 0;
    WebRgb light3d = 0;
    WebRgb highlight = 0;
    WebRgb shadow = 0;
    WebRgb darkShadow = 0;
    WebRgb arrow = 0;
    std::optional<WebRgb> track;

    // The one colour that stands for the track where only a plain colour can be shown.
    WebRgb trackTone() const;

    friend bool operator==(const ScrollbarPartColors &, const ScrollbarPartColors &) = default;
};

// The code for today's browsers that shows the same design as the classic code of each mode:
// ::-webkit-scrollbar rules with the classic look for Chromium-based browsers and Safari,
// scrollbar-color for Firefox, and for the two script modes a short script that animates the
// rules' custom properties. Each result is the text to put between <head> and </head>; it needs
// nothing in the body tag. An empty result means the classic generator writes no code either.
class ModernScrollbarCode
{
public:
    // Flash-prone colour changes are kept this many milliseconds apart (three a second).
    static constexpr int flashGap = 334;

    static QString standard3D(TColor overall);
    static QString flatStyle(TColor color, TColor trackbar, TColor border, TColor arrow);
    static QString advanced3D(TColor face, TColor trackbar, TColor light3d, TColor arrow,
        TColor highlight, TColor shadow, TColor darkShadow);
    static QString fader(
        const QString &delay, const QString &start, const QString &range, const QString &step);
    static QString blinker(const QString &countText, const QString &intervalText,
        const std::array<TColor, 12> &colors);

    // The part colours each mode draws with.
    static ScrollbarPartColors standard3DColors(TColor overall);
    static ScrollbarPartColors flatStyleColors(
        TColor color, TColor trackbar, TColor border, TColor arrow);
    static ScrollbarPartColors advanced3DColors(TColor face, TColor trackbar, TColor light3d,
        TColor arrow, TColor highlight, TColor shadow, TColor darkShadow);

    // The part colours of a bar given only its base colour, as the preview's script derives
    // them: the HLS luminance L moves while hue and saturation stay.
    static ScrollbarPartColors derivedColors(WebRgb base);
    static WebRgb checkerTone(WebRgb face, WebRgb highlight);

    // The Fader's colours: the colour numbers it steps through, or nothing when a field is
    // empty or not a whole number.
    struct FaderSettings
    {
        qint64 delay = 0;
        qint64 start = 0;
        qint64 range = 0;
        qint64 step = 0;
    };
    static std::optional<FaderSettings> faderSettings(
        const QString &delay, const QString &start, const QString &range, const QString &step);

    // The Blinker's settings as the modern script runs them: the count as the classic field
    // reads it, the colours it shows (the first count of them, at most twelve) and the
    // interval, raised to flashGap when two colours shown one after the other would flash.
    struct BlinkerSettings
    {
        int count = 0;
        QList<WebRgb> colors;
        int interval = 0;
        int requestedInterval = 0;
        bool intervalRaised = false;
    };
    static std::optional<BlinkerSettings> blinkerSettings(const QString &countText,
        const QString &intervalText, const std::array<TColor, 12> &colors);

    static WebRgb rgbOf(TColor color);
    static QString hexText(WebRgb rgb);

    // WCAG 2.2 relative luminance and contrast ratio, and the general flash threshold: a change
    // of a tenth or more of the luminance where the darker colour is below 0.8.
    static double relativeLuminance(WebRgb rgb);
    static double contrastRatio(WebRgb a, WebRgb b);
    static bool flashes(WebRgb from, WebRgb to);

    // The style element that draws a bar with these colours.
    static QString styleSheet(const ScrollbarPartColors &colors);

    // A JavaScript unit the scripts are made of ("modern/fader"), from the program's resources.
    static QString scriptUnit(const QString &name);
};
