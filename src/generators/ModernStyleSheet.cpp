// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernStyleSheet.h"

#include "BarGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString newline = u"\r\n"_s;

// The elements each scope styles: the subject of the ::-webkit-scrollbar rules, and the rules
// that give Firefox the same scope (scrollbar-color is inherited there, the pseudo-elements are
// not).
struct ScopeRules
{
    QString subject;
    QString firefoxSubject;
    QString firefoxReset;
    QString gutterSubject;
};

ScopeRules scopeRules(const ModernOptions &options)
{
    switch (options.scope) {
    case ModernOptions::Scope::EveryScroller:
        // A pseudo-element without a subject is on every element, the viewport included.
        return { QString(), u"*"_s, QString(), u":root"_s };
    case ModernOptions::Scope::PageOnly:
        // The root element's bar, and body's where a quirks-mode page scrolls its body; in
        // Firefox the viewport takes the root element's colours.
        return { u":is(html,body)"_s, u":root"_s, u"body *"_s, u":root"_s };
    case ModernOptions::Scope::Selector:
        break;
    }
    const QString list = u":is(%1)"_s.arg(options.selector.trimmed());
    return { list, list, list + u" *"_s, list };
}

QString rule(const QStringList &selectors, const QString &declarations)
{
    return selectors.join(u',') + u"{"_s + declarations + u"}"_s + newline;
}

// The properties the rules read, as a script may set them on the root element.
QString partProperties(const ScrollbarPartColors &colors)
{
    const std::array<std::pair<QStringView, WebRgb>, 7> values { {
        { u"face", colors.face },
        { u"3dlight", colors.light3d },
        { u"highlight", colors.highlight },
        { u"shadow", colors.shadow },
        { u"darkshadow", colors.darkShadow },
        { u"arrow", colors.arrow },
        { u"track", colors.trackTone() },
    } };
    QString text;
    for (const auto &[part, rgb] : values)
        text += u"--scrollbar-%1:%2;"_s.arg(part, ScrollbarColours::hexText(rgb));
    return text;
}

QString var(QStringView part)
{
    return u"var(--scrollbar-%1)"_s.arg(part);
}

// One solid layer of a part colour, named once on the root element ("--sbd").
QString solidName(const QString &part)
{
    if (part == u"darkshadow")
        return u"--sbd"_s;
    if (part == u"3dlight")
        return u"--sbl"_s;
    return u"--sb"_s + part.left(1);
}

QString solidDefinition(const QString &part)
{
    return u"%1:conic-gradient(%2 0 0) no-repeat;"_s.arg(solidName(part), var(part));
}

// A background position in its shortest form: "left 1px top 1px" is "1px 1px".
QString shortPosition(const QString &at)
{
    static const std::array<std::pair<QStringView, QStringView>, 3> corners { {
        { u"left top", u"0 0" },
        { u"right top", u"100% 0" },
        { u"left bottom", u"0 100%" },
    } };
    for (const auto &[keywords, numbers] : corners) {
        if (at == keywords)
            return numbers.toString();
    }
    const QStringList words = at.split(u' ');
    if (words.size() == 4 && words[0] == u"left" && words[2] == u"top")
        return words[1] + u' ' + words[3];
    return at;
}

QString edge(const QList<BarGeometry::Ring> &rings)
{
    QStringList layers;
    for (const BarGeometry::Ring &ring : rings)
        layers << u"var(%1) %2/%3"_s.arg(solidName(ring.colour), shortPosition(ring.at), ring.size);
    return layers.join(u',');
}

// The arrow glyph pointing `direction`, its box at (left, top): one layer per row.
QString glyph(const QString &direction, int left, int top)
{
    const auto px = [](int value) { return value ? u"%1px"_s.arg(value) : u"0"_s; };
    QStringList layers;
    for (const auto &[x, y, width, height] : BarGeometry::classic().glyphs.value(direction)) {
        layers << u"var(--sba) %1 %2/%3 %4"_s.arg(px(left + x), px(top + y), px(width), px(height));
    }
    return layers.join(u',');
}

// The state of a button with the doubled buttons hidden: "vertical:start:decrement" is the only
// shown button at the start of a vertical bar, "vertical:start".
QString shownState(const QString &state)
{
    QStringList parts = state.split(u':');
    parts.removeAll(u"decrement"_s);
    parts.removeAll(u"increment"_s);
    return parts.join(u':');
}

// The hidden doubled buttons, the same in both orientations: ":start:increment".
QStringList hiddenStates()
{
    QStringList states;
    for (QString state : BarGeometry::classic().hiddenButtons) {
        state.remove(u":vertical"_s);
        state.remove(u":horizontal"_s);
        if (!states.contains(state))
            states << state;
    }
    return states;
}

// The face shaded for the Flat thumb under the pointer (1) and held down (2): darker on a light
// face, lighter on a dark one, as a layer over the face so that it follows an effect's colours.
QString shadedFace(const ScrollbarPartColors &colors, int step)
{
    const bool light = ScrollbarColours::relativeLuminance(colors.face) > 0.5;
    const QString tint
        = light ? u"rgba(0,0,0,.%1)"_s.arg(15 * step) : u"rgba(255,255,255,.%1)"_s.arg(20 * step);
    return u"linear-gradient(%1 0 0),%2"_s.arg(tint, var(u"face"));
}

QString rootRule(
    const ScrollbarPartColors &colors, const ModernOptions &options, const ScopeRules &scope)
{
    QString declarations = partProperties(colors);
    if (options.hover)
        declarations += u"--scrollbar-hover:%1;"_s.arg(ScrollbarColours::hexText(*options.hover));
    if (options.pressed) {
        declarations
            += u"--scrollbar-active:%1;"_s.arg(ScrollbarColours::hexText(*options.pressed));
    }
    if (options.stableGutter && scope.gutterSubject == u":root")
        declarations += u"scrollbar-gutter:stable;"_s;
    declarations.chop(1);
    return rule({ u":root"_s }, declarations);
}

QString classicRules(
    const ScrollbarPartColors &colors, const ModernOptions &options, const ScopeRules &scope)
{
    const BarGeometry &geometry = BarGeometry::classic();
    const auto sb
        = [&scope](const QString &part) { return scope.subject + u"::-webkit-scrollbar"_s + part; };
    QString macros;
    for (const QString &part :
        { u"darkshadow"_s, u"shadow"_s, u"3dlight"_s, u"highlight"_s, u"arrow"_s })
        macros += solidDefinition(part);
    // The raised edge alone (--sbe) for a thumb in another colour; with the face under it
    // (--sbr), and the pressed one with the face (--sbp).
    const QString face = var(u"face");
    const bool thumbStates = options.hover || options.pressed;
    const QString raisedEdge = edge(geometry.raisedEdge);
    macros += thumbStates ? u"--sbe:%1;--sbr:var(--sbe),%2;"_s.arg(raisedEdge, face)
                          : u"--sbr:%1,%2;"_s.arg(raisedEdge, face);
    macros += u"--sbp:%1,%2;"_s.arg(edge(geometry.pressedEdge), face);
    QString css = rootRule(colors, options, scope);

    const int thickness = options.barPixels();
    const QString raised = u"var(--sbr)"_s;
    css += rule({ sb(QString()), sb(u"-button"_s) }, u"width:%1px;height:%1px"_s.arg(thickness));
    css += rule({ sb(QString()), sb(u"-corner"_s) }, u"background:"_s + face);
    // Without a track colour the track is the classic checker of face and highlight.
    const QString track = colors.track
        ? var(u"track")
        : u"repeating-conic-gradient(%1 0 25%,%2 0 50%) 0 0/%3px %3px"_s
              .arg(var(geometry.checkerFirstCell), var(geometry.checkerSecondCell))
              .arg(geometry.checkerTile);
    css += rule({ sb(u"-track"_s) }, u"background:"_s + track);
    // Chromium gives a bar buttons only through a rule for every button; the single-button
    // form then hides the doubled ones.
    // The thumb's least length; the buttons are longer. Across the bar, no more than the bar.
    // The layers are worked out on the thumb and the buttons themselves, so that they follow
    // part colours an effect sets on the bar's parts alone.
    css += rule({ sb(u"-thumb"_s), sb(u"-button"_s) },
        macros
            + u"background:%1;min-width:%2px;min-height:%2px"_s.arg(raised).arg(
                std::min(geometry.thumbMinimum, thickness)));
    if (options.hover)
        css += rule({ sb(u"-thumb:hover"_s) }, u"background:var(--sbe),"_s + var(u"hover"));
    if (options.pressed)
        css += rule({ sb(u"-thumb:active"_s) }, u"background:var(--sbe),"_s + var(u"active"));
    QStringList hidden;
    for (const QString &state : hiddenStates())
        hidden << sb(u"-button"_s + state);
    css += rule(hidden, u"display:none"_s);
    // The glyph stays centred on a bar of another width.
    const int offset = int(std::floor((thickness - geometry.thickness) / 2.0));
    const int shift = geometry.pressedShift;
    for (const BarGeometry::Button &button : geometry.buttons) {
        const QString state = sb(u"-button:"_s + shownState(button.state));
        const int left = button.left + offset;
        const int top = button.top + offset;
        css += rule({ state }, u"background:"_s + glyph(button.glyph, left, top) + u","_s + raised);
        // Held down, the button goes flat and its glyph moves down and right.
        css += rule({ state + u":active"_s },
            u"background:"_s + glyph(button.glyph, left + shift, top + shift) + u",var(--sbp)"_s);
    }
    return css;
}

QString flatRules(
    const ScrollbarPartColors &colors, const ModernOptions &options, const ScopeRules &scope)
{
    const auto sb
        = [&scope](const QString &part) { return scope.subject + u"::-webkit-scrollbar"_s + part; };
    QString css = rootRule(colors, options, scope);
    css += rule({ sb(QString()) }, u"width:%1px;height:%1px"_s.arg(options.barPixels()));
    css += rule({ sb(QString()), sb(u"-corner"_s) }, u"background:"_s + var(u"track"));
    QString thumb = u"background:"_s + var(u"face");
    if (options.cornerRadius > 0)
        thumb += u";border-radius:%1px"_s.arg(options.cornerRadius);
    css += rule({ sb(u"-thumb"_s) },
        thumb + u";min-width:%1px;min-height:%1px"_s.arg(BarGeometry::classic().thumbMinimum));
    css += rule({ sb(u"-thumb:hover"_s) },
        u"background:"_s + (options.hover ? var(u"hover") : shadedFace(colors, 1)));
    css += rule({ sb(u"-thumb:active"_s) },
        u"background:"_s + (options.pressed ? var(u"active") : shadedFace(colors, 2)));
    return css;
}

QString firefoxRules(const ModernOptions &options, const ScopeRules &scope)
{
    QString declarations = u"scrollbar-color:%1 var(%2)"_s.arg(
        var(u"face"), ModernOptions::firefoxTrackProperty(options.firefoxTrack));
    if (options.firefoxThin())
        declarations += u";scrollbar-width:thin"_s;
    QString rules;
    if (!scope.firefoxReset.isEmpty())
        rules += rule({ scope.firefoxReset }, u"scrollbar-color:auto;scrollbar-width:auto"_s);
    rules += rule({ scope.firefoxSubject }, declarations);
    // Firefox (and Safari from 26.2) colour only the thumb and the track. Chromium knows
    // scrollbar-color too and would drop the rules above for it, so it is kept to engines
    // without the thumb pseudo-element.
    rules.chop(newline.size());
    return u"@supports not selector(::-webkit-scrollbar-thumb){"_s + rules + u"}"_s + newline;
}

} // namespace

namespace ModernStyleSheet {

EffectRule effectRule(const ModernOptions &options)
{
    const ScopeRules scope = scopeRules(options);
    // Only the parts the look styles: a rule for a button, even one that sets nothing Chromium
    // draws, gives the flat bar buttons.
    const QStringList drawn = options.look == ModernOptions::Look::Classic3D
        ? QStringList { QString(), u"-thumb"_s, u"-button"_s, u"-track"_s, u"-corner"_s }
        : QStringList { QString(), u"-thumb"_s, u"-corner"_s };
    QStringList parts;
    for (const QString &part : drawn)
        parts << scope.subject + u"::-webkit-scrollbar"_s + part;
    return { parts.join(u','), scope.firefoxSubject };
}

QString css(const ScrollbarPartColors &colors, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &dark)
{
    if (options.scope == ModernOptions::Scope::Selector
        && !ModernOptions::selectorIsWritable(options.selector))
        return QString();
    const ScopeRules scope = scopeRules(options);
    const bool classic = options.look == ModernOptions::Look::Classic3D;
    QString text
        = classic ? classicRules(colors, options, scope) : flatRules(colors, options, scope);
    if (options.stableGutter && scope.gutterSubject != u":root")
        text += rule({ scope.gutterSubject }, u"scrollbar-gutter:stable"_s);
    if (options.darkScheme && dark) {
        QString properties = partProperties(*dark);
        properties.chop(1);
        text += u"@media (prefers-color-scheme:dark){"_s + newline
            + rule({ u":root"_s }, properties) + u"}"_s + newline;
    }
    text += firefoxRules(options, scope);
    return text;
}

QString of(const ScrollbarPartColors &colors, const ModernOptions &options,
    const std::optional<ScrollbarPartColors> &dark)
{
    const QString sheet = css(colors, options, dark);
    return sheet.isEmpty() ? QString() : u"<style>"_s + newline + sheet + u"</style>"_s + newline;
}

} // namespace ModernStyleSheet
