#include "ModernScrollbarCode.h"

#include "BlinkerEffect.h"
#include "TJvRgbToHtml.h"

#include <algorithm>
#include <cmath>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

constexpr int thickness = 16;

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

// The arrow glyph: rows 1, 3, 5 and 7 pixels wide in a box of 7 x 4 (up, down) or 4 x 7 (left,
// right) pixels at (left, top).
QStringList glyph(QStringView direction, int left, int top)
{
    QStringList layers;
    const bool vertical = direction == u"up" || direction == u"down";
    for (int row = 0; row < 4; ++row) {
        const int from = 3 - row;
        const int length = 2 * row + 1;
        int x = 0;
        int y = 0;
        int width = 1;
        int height = 1;
        if (vertical) {
            x = left + from;
            y = top + (direction == u"up" ? row : 3 - row);
            width = length;
        } else {
            x = left + (direction == u"left" ? row : 3 - row);
            y = top + from;
            height = length;
        }
        layers << u"%1 %2px %3px / %4px %5px"_s.arg(solid(u"arrow"))
                      .arg(x)
                      .arg(y)
                      .arg(width)
                      .arg(height);
    }
    return layers;
}

// The raised edge, one pixel per ring: the bottom-right rings run the full length of their
// sides and the top-left rings stop short of them, as on the classic controls.
QStringList raisedEdge()
{
    return {
        solid(u"darkshadow") + u" right top / 1px 100%"_s,
        solid(u"darkshadow") + u" left bottom / 100% 1px"_s,
        solid(u"shadow") + u" right 1px top 1px / 1px calc(100% - 2px)"_s,
        solid(u"shadow") + u" left 1px bottom 1px / calc(100% - 2px) 1px"_s,
        solid(u"3dlight") + u" left top / 1px calc(100% - 1px)"_s,
        solid(u"3dlight") + u" left top / calc(100% - 1px) 1px"_s,
        solid(u"highlight") + u" left 1px top 1px / 1px calc(100% - 3px)"_s,
        solid(u"highlight") + u" left 1px top 1px / calc(100% - 3px) 1px"_s,
    };
}

// A pressed button is flat: one ring of shadow.
QStringList flatEdge()
{
    return {
        solid(u"shadow") + u" left top / 100% 1px"_s,
        solid(u"shadow") + u" left bottom / 100% 1px"_s,
        solid(u"shadow") + u" left top / 1px 100%"_s,
        solid(u"shadow") + u" right top / 1px 100%"_s,
    };
}

// JavaScript's Math.round for the non-negative values used here.
double roundHalfUp(double value)
{
    const double floor = std::floor(value);
    return value - floor >= 0.5 ? floor + 1 : floor;
}

struct Hls
{
    double h = 0;
    double l = 0;
    double s = 0;
};

// The same steps, in the same order, as toHls in the preview's derive-colours unit, so that
// both give the same bits.
Hls toHls(WebRgb colour)
{
    const double r = ((colour >> 16) & 255) / 255.0;
    const double g = ((colour >> 8) & 255) / 255.0;
    const double b = (colour & 255) / 255.0;
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    const double l = (max + min) / 2;
    if (max == min)
        return { 0, l, 0 };
    const double d = max - min;
    const double s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    double h = 0;
    if (max == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    return { h / 6, l, s };
}

WebRgb fromHls(double h, double l, double s)
{
    const auto channel = [](double p, double q, double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 1.0 / 2)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    double r = l;
    double g = l;
    double b = l;
    if (s > 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = channel(p, q, h + 1.0 / 3);
        g = channel(p, q, h);
        b = channel(p, q, h - 1.0 / 3);
    }
    const auto byte
        = [](double v) { return WebRgb(std::min(255.0, std::max(0.0, roundHalfUp(v * 255)))); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

bool readWholeNumber(const QString &text, qint64 &value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok && value >= 0 && !text.trimmed().isEmpty();
}

QString scriptFrom(const QString &settings, const QStringList &units)
{
    QString script = u"<script>\r\n(function () {\r\n    'use strict';\r\n\r\n"_s + settings;
    for (const QString &unit : units)
        script += u"\r\n"_s + ModernScrollbarCode::scriptUnit(unit);
    script += u"})();\r\n</script>\r\n"_s;
    return script;
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

WebRgb ScrollbarPartColors::trackTone() const
{
    return track ? *track : ModernScrollbarCode::checkerTone(face, highlight);
}

WebRgb ModernScrollbarCode::rgbOf(TColor color)
{
    return TJvRgbToHtml::toHtml(color).toUInt(nullptr, 16);
}

QString ModernScrollbarCode::hexText(WebRgb rgb)
{
    return u"#"_s + u"%1"_s.arg(uint(rgb & 0xFFFFFF), 6, 16, QLatin1Char('0')).toUpper();
}

ScrollbarPartColors ModernScrollbarCode::derivedColors(WebRgb base)
{
    const Hls hls = toHls(base);
    const double l = hls.l;
    ScrollbarPartColors colors;
    colors.face = base;
    colors.light3d = fromHls(hls.h, l + (1 - l) / 4, hls.s);
    colors.highlight = fromHls(hls.h, l + (1 - l) * 3 / 4, hls.s);
    colors.shadow = fromHls(hls.h, l * 3 / 5, hls.s);
    colors.darkShadow = fromHls(hls.h, l / 4, hls.s);
    colors.arrow = l >= 0.5 ? 0x000000 : 0xFFFFFF;
    return colors;
}

WebRgb ModernScrollbarCode::checkerTone(WebRgb face, WebRgb highlight)
{
    WebRgb tone = 0;
    for (const int shift : { 16, 8, 0 })
        tone |= ((((face >> shift) & 255) + ((highlight >> shift) & 255) + 1) >> 1) << shift;
    return tone;
}

ScrollbarPartColors ModernScrollbarCode::standard3DColors(TColor overall)
{
    return derivedColors(rgbOf(overall));
}

ScrollbarPartColors ModernScrollbarCode::flatStyleColors(
    TColor color, TColor trackbar, TColor border, TColor arrow)
{
    ScrollbarPartColors colors;
    colors.face = colors.light3d = colors.darkShadow = rgbOf(color);
    colors.highlight = colors.shadow = rgbOf(border);
    colors.arrow = rgbOf(arrow);
    colors.track = rgbOf(trackbar);
    return colors;
}

ScrollbarPartColors ModernScrollbarCode::advanced3DColors(TColor face, TColor trackbar,
    TColor light3d, TColor arrow, TColor highlight, TColor shadow, TColor darkShadow)
{
    ScrollbarPartColors colors;
    colors.face = rgbOf(face);
    colors.track = rgbOf(trackbar);
    colors.light3d = rgbOf(light3d);
    colors.arrow = rgbOf(arrow);
    colors.highlight = rgbOf(highlight);
    colors.shadow = rgbOf(shadow);
    colors.darkShadow = rgbOf(darkShadow);
    return colors;
}

double ModernScrollbarCode::relativeLuminance(WebRgb rgb)
{
    const auto linear = [](WebRgb byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 255) + 0.7152 * linear((rgb >> 8) & 255)
        + 0.0722 * linear(rgb & 255);
}

double ModernScrollbarCode::contrastRatio(WebRgb a, WebRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ModernScrollbarCode::flashes(WebRgb from, WebRgb to)
{
    const double a = relativeLuminance(from);
    const double b = relativeLuminance(to);
    return std::abs(a - b) >= 0.1 && std::min(a, b) < 0.8;
}

QString ModernScrollbarCode::scriptUnit(const QString &name)
{
    QFile file(u":/web/"_s + name + u".js"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

QString ModernScrollbarCode::styleSheet(const ScrollbarPartColors &colors)
{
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
        css += u"        --scrollbar-%1: %2;\r\n"_s.arg(part, hexText(rgb));
    css += u"    }\r\n"_s;

    css += selectors(u"")
        + u" {\r\n        width: %1px;\r\n        height: %1px;\r\n"_s.arg(thickness)
        + u"        background: "_s + var(u"face") + u";\r\n    }\r\n"_s;
    // Without a track colour the track is the classic checker of face and highlight.
    const QString track = colors.track
        ? var(u"track")
        : u"repeating-conic-gradient(%1 0 25%, %2 0 50%) 0 0 / 2px 2px"_s.arg(
            var(u"face"), var(u"highlight"));
    css += selectors(u"-track") + u" {\r\n        background: "_s + track + u";\r\n    }\r\n"_s;
    css += layeredRule(selectors(u"-thumb"), raisedEdge(),
        u"        min-width: 8px;\r\n        min-height: 8px;\r\n"_s);
    css += selectors(u"-corner") + u" {\r\n        background: "_s + var(u"face")
        + u";\r\n    }\r\n"_s;
    // Chromium gives a bar buttons only through a rule for every button; the single-button
    // form then hides the doubled ones.
    css += layeredRule(selectors(u"-button"), raisedEdge(),
        u"        width: %1px;\r\n        height: %1px;\r\n"_s.arg(thickness));
    QStringList hidden;
    for (const QStringView state : { u":vertical:start:increment", u":vertical:end:decrement",
             u":horizontal:start:increment", u":horizontal:end:decrement" })
        hidden << selectors(u"-button"_s + state.toString());
    css += hidden.join(u",\r\n"_s) + u" {\r\n        display: none;\r\n    }\r\n"_s;
    struct Button
    {
        QStringView state;
        QStringView direction;
        int left;
        int top;
    };
    for (const Button &button : { Button { u"vertical:start:decrement", u"up", 4, 6 },
             Button { u"vertical:end:increment", u"down", 4, 6 },
             Button { u"horizontal:start:decrement", u"left", 6, 4 },
             Button { u"horizontal:end:increment", u"right", 6, 4 } }) {
        const QString state = u"-button:"_s + button.state.toString();
        css += layeredRule(
            selectors(state), glyph(button.direction, button.left, button.top) + raisedEdge());
        // Held down, the button goes flat and its glyph moves one pixel down and right.
        css += layeredRule(selectors(state + u":active"_s),
            glyph(button.direction, button.left + 1, button.top + 1) + flatEdge());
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

QString ModernScrollbarCode::standard3D(TColor overall)
{
    return styleSheet(standard3DColors(overall));
}

QString ModernScrollbarCode::flatStyle(TColor color, TColor trackbar, TColor border, TColor arrow)
{
    return styleSheet(flatStyleColors(color, trackbar, border, arrow));
}

QString ModernScrollbarCode::advanced3D(TColor face, TColor trackbar, TColor light3d, TColor arrow,
    TColor highlight, TColor shadow, TColor darkShadow)
{
    return styleSheet(
        advanced3DColors(face, trackbar, light3d, arrow, highlight, shadow, darkShadow));
}

std::optional<ModernScrollbarCode::FaderSettings> ModernScrollbarCode::faderSettings(
    const QString &delay, const QString &start, const QString &range, const QString &step)
{
    FaderSettings settings;
    if (!readWholeNumber(delay, settings.delay) || !readWholeNumber(start, settings.start)
        || !readWholeNumber(range, settings.range) || !readWholeNumber(step, settings.step))
        return std::nullopt;
    return settings;
}

QString ModernScrollbarCode::fader(
    const QString &delay, const QString &start, const QString &range, const QString &step)
{
    const std::optional<FaderSettings> settings = faderSettings(delay, start, range, step);
    if (!settings)
        return QString();
    const WebRgb first = WebRgb(settings->start % 0x1000000);
    const QString values
        = u"    const start = %1, range = %2, step = %3, delay = %4;\r\n"_s
          u"    const first = start % 0x1000000;\r\n"_s.arg(number(settings->start),
              number(settings->range), number(settings->step), number(settings->delay));
    return styleSheet(derivedColors(first))
        + scriptFrom(values,
            { u"layer/derive-colours"_s, u"modern/flash-limit"_s, u"modern/bar-colours"_s,
                u"modern/fader"_s });
}

std::optional<ModernScrollbarCode::BlinkerSettings> ModernScrollbarCode::blinkerSettings(
    const QString &countText, const QString &intervalText, const std::array<TColor, 12> &colors)
{
    BlinkerSettings settings;
    settings.count = BlinkerEffect::countValue(countText);
    if (settings.count <= 1)
        return std::nullopt;
    const int shownCount = std::min(settings.count, BlinkerEffect::slotCount);
    for (int slot = 0; slot < shownCount; ++slot)
        settings.colors << rgbOf(colors[std::size_t(slot)]);
    // The field's rules: a text that is no whole number counts as the minimum, and a value
    // out of range is brought into it.
    bool ok = false;
    const int interval = intervalText.toInt(&ok);
    settings.interval = std::clamp(ok ? interval : BlinkerEffect::minimumInterval,
        BlinkerEffect::minimumInterval, BlinkerEffect::maximumInterval);
    settings.requestedInterval = settings.interval;
    if (settings.interval < flashGap) {
        for (int k = 0; k < shownCount; ++k) {
            if (flashes(settings.colors[k], settings.colors[(k + 1) % shownCount])) {
                settings.interval = flashGap;
                settings.intervalRaised = true;
                break;
            }
        }
    }
    return settings;
}

QString ModernScrollbarCode::blinker(
    const QString &countText, const QString &intervalText, const std::array<TColor, 12> &colors)
{
    const std::optional<BlinkerSettings> settings
        = blinkerSettings(countText, intervalText, colors);
    if (!settings)
        return QString();
    QStringList list;
    for (const WebRgb rgb : settings->colors)
        list << u"0x"_s + hexText(rgb).mid(1);
    QString values = u"    const colours = [%1];\r\n"_s.arg(list.join(u", "_s))
        + u"    const count = %1, interval = %2;\r\n"_s.arg(settings->count)
              .arg(settings->interval);
    if (settings->intervalRaised) {
        values += u"    // Raised from %1 ms: these colours would flash more than three times a "
                  u"second.\r\n"_s.arg(settings->requestedInterval);
    }
    values += u"    const first = colours[0];\r\n"_s;
    return styleSheet(derivedColors(settings->colors.first()))
        + scriptFrom(
            values, { u"layer/derive-colours"_s, u"modern/bar-colours"_s, u"modern/blinker"_s });
}
