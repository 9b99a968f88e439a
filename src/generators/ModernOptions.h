#pragma once

#include "ScrollbarColours.h"

#include <optional>
#include <QString>
#include <QStringList>

// How the code for today's browsers draws a design: which elements it styles, the bar's look and
// width, the thumb under the pointer and held down, the gutter, a second design for dark colour
// schemes and the part colour Firefox pairs with the thumb. A default value writes the classic
// 3D bar, as the classic code shows it, on the page and on every scrolling element.
struct ModernOptions
{
    // Which elements get the bar, the same in every engine.
    enum class Scope {
        // The page and every element that scrolls.
        EveryScroller,
        // The page's own bar only (the root element, and body where it scrolls the page).
        PageOnly,
        // The elements the author's selector list matches.
        Selector,
    };
    enum class Look {
        // The classic bar: bevels, arrow buttons and the checkered track.
        Classic3D,
        // Thumb and track alone, no bevels and no arrow buttons; the thumb's corners rounded.
        Flat,
    };
    enum class Width {
        Standard,
        // Firefox's thin bar; 8 pixels in the other engines.
        Thin,
        // `pixels` wide in the engines that take a size; Firefox shows its thin bar below
        // firefoxThinBelow pixels and its standard bar from there on.
        Pixels,
    };
    // The colour Firefox shows the track in: it draws only thumb and track, and the track tone
    // (the one colour that stands for the track) may be too close to the thumb.
    enum class FirefoxTrack { TrackTone, DarkShadow, Shadow, Light3D, Highlight };

    static constexpr int standardPixels = 16;
    static constexpr int thinPixels = 8;
    static constexpr int minimumPixels = 6;
    static constexpr int maximumPixels = 24;
    static constexpr int firefoxThinBelow = 12;
    static constexpr int maximumCornerRadius = 12;

    Scope scope = Scope::EveryScroller;
    // With Scope::Selector: a selector list, such as ".sidebar, pre". Code is written from it
    // only when selectorIsWritable() and a browser's parser take it (the windows ask the
    // preview's engine).
    QString selector;
    Look look = Look::Classic3D;
    Width width = Width::Standard;
    int pixels = 10;
    // The Flat look's thumb corners, in pixels.
    int cornerRadius = 4;
    // The thumb under the pointer and held down. None: the Classic 3D look keeps its face, as
    // the classic bar did; the Flat look shades the face (so that it follows an effect).
    std::optional<WebRgb> hover;
    std::optional<WebRgb> pressed;
    // scrollbar-gutter: stable, so that the content does not move when a bar appears.
    bool stableGutter = false;
    // Writes the design's dark set under prefers-color-scheme: dark.
    bool darkScheme = false;
    FirefoxTrack firefoxTrack = FirefoxTrack::TrackTone;

    // The bar's thickness in the engines that take a size.
    int barPixels() const;
    // Firefox shows its thin bar.
    bool firefoxThin() const;

    // Text that cannot leave the selector's place in a style sheet or a style element: not
    // empty, no braces, semicolons, comments, at-rules or markup, and no pseudo-element (which
    // has no scroll bar). Whether it is a selector at all only a browser's parser can tell.
    static bool selectorIsWritable(const QString &selector);

    // The custom property of a part colour Firefox pairs with the thumb ("--scrollbar-track").
    static QString firefoxTrackProperty(FirefoxTrack track);
    // The part colour of a design that Firefox shows as the track.
    static WebRgb firefoxTrackColour(const ScrollbarPartColors &colors, FirefoxTrack track);
    // Plain names for the windows: "track tone", "3D dark shadow", ...
    static QString firefoxTrackName(FirefoxTrack track);

    friend bool operator==(const ModernOptions &, const ModernOptions &) = default;
};
