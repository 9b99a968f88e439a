// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernStyleSheet.h"

#include "BarGeometry.h"

#include <array>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The page's own scroll bar: the root element's in standards mode, and body's where a page
// scrolls its body; Chromium takes either selector for the viewport in both modes.
QString selectors(QStringView part)
{
    return u"    html::-webkit-scrollbar%1,\r\n    body::-webkit-scrollbar%1"_s.arg(part);
}

QString var(QStringView part)
{
    return u"var(--scrollbar-%1)"_s.arg(part);
}

QString solid(QStringView part)
{
    return u"linear-gradient(%1, %1)"_s.arg(var(part));
}

// A rule whose background is the given layers over the face colour.
QString layeredRule(const QString &selector, const QStringList &layers, const QString &more = {})
{
    QString rule = selector + u" {\r\n        background:\r\n"_s;
    for (const QString &layer : layers)
        rule += u"            "_s + layer + u" no-repeat,\r\n"_s;
    rule += u"            "_s + var(u"face") + u";\r\n"_s + more + u"    }\r\n"_s;
    return rule;
}

// The arrow glyph pointing `direction`, its box at (left, top): one layer per row.
QStringList glyph(const QString &direction, int left, int top)
{
    QStringList layers;
    for (const auto &[x, y, width, height] : BarGeometry::classic().glyphs.value(direction)) {
        layers << u"%1 %2px %3px / %4px %5px"_s.arg(solid(u"arrow"))
                      .arg(left + x)
                      .arg(top + y)
                      .arg(width)
                      .arg(height);
    }
    return layers;
}

QStringList edge(const QList<BarGeometry::Ring> &rings)
{
    QStringList layers;
    for (const BarGeometry::Ring &ring : rings)
        layers << solid(ring.colour) + u" "_s + ring.at + u" / "_s + ring.size;
    return layers;
}

} // namespace

QString ModernStyleSheet::of(const ScrollbarPartColors &colors)
{
    const BarGeometry &geometry = BarGeometry::classic();
    QString css = u"<style>\r\n"_s
                  u"    /* The classic scroll bar in Chromium, Edge, Opera and Safari. */\r\n"_s
                  u"    :root {\r\n"_s;
    const std::array<std::pair<QStringView, WebRgb>, 7> values { {
        { u"face", colors.face },
        { u"3dlight", colors.light3d },
        { u"highlight", colors.highlight },
        { u"shadow", colors.shadow },
        { u"darkshadow", colors.darkShadow },
        { u"arrow", colors.arrow },
        { u"track", colors.trackTone() },
    } };
    for (const auto &[part, rgb] : values)
        css += u"        --scrollbar-%1: %2;\r\n"_s.arg(part, ScrollbarColours::hexText(rgb));
    css += u"    }\r\n"_s;

    const QString size
        = u"        width: %1px;\r\n        height: %1px;\r\n"_s.arg(geometry.thickness);
    css += selectors(u"") + u" {\r\n"_s + size + u"        background: "_s + var(u"face")
        + u";\r\n    }\r\n"_s;
    // Without a track colour the track is the classic checker of face and highlight.
    const QString track = colors.track
        ? var(u"track")
        : u"repeating-conic-gradient(%1 0 25%, %2 0 50%) 0 0 / %3px %3px"_s
              .arg(var(geometry.checkerFirstCell), var(geometry.checkerSecondCell))
              .arg(geometry.checkerTile);
    css += selectors(u"-track") + u" {\r\n        background: "_s + track + u";\r\n    }\r\n"_s;
    css += layeredRule(selectors(u"-thumb"), edge(geometry.raisedEdge),
        u"        min-width: %1px;\r\n        min-height: %1px;\r\n"_s.arg(geometry.thumbMinimum));
    css += selectors(u"-corner") + u" {\r\n        background: "_s + var(u"face")
        + u";\r\n    }\r\n"_s;
    // Chromium gives a bar buttons only through a rule for every button; the single-button
    // form then hides the doubled ones.
    css += layeredRule(selectors(u"-button"), edge(geometry.raisedEdge), size);
    QStringList hidden;
    for (const QString &state : geometry.hiddenButtons)
        hidden << selectors(u"-button"_s + state);
    css += hidden.join(u",\r\n"_s) + u" {\r\n        display: none;\r\n    }\r\n"_s;
    const int shift = geometry.pressedShift;
    for (const BarGeometry::Button &button : geometry.buttons) {
        const QString state = u"-button:"_s + button.state;
        css += layeredRule(selectors(state),
            glyph(button.glyph, button.left, button.top) + edge(geometry.raisedEdge));
        // Held down, the button goes flat and its glyph moves down and right.
        css += layeredRule(selectors(state + u":active"_s),
            glyph(button.glyph, button.left + shift, button.top + shift)
                + edge(geometry.pressedEdge));
    }

    // Firefox (and Safari from 26.2) colour only the thumb and the track. Chromium knows
    // scrollbar-color too and would drop the rules above for it, so it is kept to engines
    // without the thumb pseudo-element (Firefox answers true for ::-webkit-scrollbar itself).
    css += u"    /* Thumb and track colours in Firefox. */\r\n"_s
           u"    @supports not selector(::-webkit-scrollbar-thumb) {\r\n"_s
           u"        :root {\r\n"_s
           u"            scrollbar-color: "_s
        + var(u"face") + u" "_s + var(u"track")
        + u";\r\n"_s
          u"        }\r\n"_s
          u"    }\r\n"_s
          u"</style>\r\n"_s;
    return css;
}
