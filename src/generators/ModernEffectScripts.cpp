// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernEffectScripts.h"

#include "ModernStyleSheet.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The switch a page's own pause control sets (WCAG 2.2.2), told where the script starts.
const char16_t header[]
    = u"// Scroll-bar effect. It stands still while the page is hidden, for visitors who ask "
      u"for\r\n"
      u"// reduced motion, and while the page's root element has "
      u"data-scrollbar-effect=\"paused\".\r\n"
      u"// A pause control of the page's own can set that, and remove it to go on:\r\n"
      u"//   document.documentElement.dataset.scrollbarEffect = 'paused';\r\n"
      u"//   delete document.documentElement.dataset.scrollbarEffect;\r\n";

// A selector list as a JavaScript string; selectorIsWritable() has kept out backslashes and
// anything that could end the script element.
QString quoted(QString text)
{
    return u"'"_s + text.replace(u"'"_s, u"\\'"_s) + u"'"_s;
}

QString scriptFrom(const QString &values, const ModernOptions &options, const QStringList &units)
{
    const ModernStyleSheet::EffectRule rule = ModernStyleSheet::effectRule(options);
    QString track = ModernOptions::firefoxTrackProperty(options.firefoxTrack);
    track.remove(u"--scrollbar-"_s);
    const QString settings = values
        + u"    const barParts = %1;\r\n    const firefoxBars = %2, firefoxTrack = %3;\r\n"_s.arg(
            quoted(rule.barParts), quoted(rule.firefoxBars), quoted(track));
    QString script = u"<script>\r\n"_s + QString::fromUtf16(header)
        + u"(function () {\r\n    'use strict';\r\n\r\n"_s + settings;
    for (const QString &unit : units)
        script += u"\r\n"_s + ModernEffectScripts::unit(unit);
    script += u"})();\r\n</script>\r\n"_s;
    return script;
}

} // namespace

QString ModernEffectScripts::unit(const QString &name)
{
    QFile file(u":/web/"_s + name + u".js"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

QString ModernEffectScripts::fader(const FaderSettings &settings, const ModernOptions &options)
{
    const QString values = u"    const start = %1, range = %2, step = %3, delay = %4;\r\n"_s
                           u"    const first = start % 0x1000000;\r\n"_s.arg(
                               QString::number(settings.start), QString::number(settings.range),
                               QString::number(settings.step), QString::number(settings.delay));
    return scriptFrom(values, options,
        { u"layer/derive-colours"_s, u"modern/flash-limit"_s, u"modern/bar-colours"_s,
            u"modern/running"_s, u"modern/fader"_s });
}

QString ModernEffectScripts::blinker(const BlinkerSettings &settings, const ModernOptions &options)
{
    QStringList list;
    for (const WebRgb rgb : settings.colors)
        list << u"0x"_s + ScrollbarColours::hexText(rgb).mid(1);
    QString values = u"    const colours = [%1];\r\n"_s.arg(list.join(u", "_s))
        + u"    const count = %1, interval = %2;\r\n"_s.arg(settings.count).arg(settings.interval);
    if (settings.intervalRaised) {
        values
            += u"    // Raised from %1 ms: these colours would flash more than three times a "
               u"second (WCAG 2.3.1, red flashes included).\r\n"_s.arg(settings.requestedInterval);
    }
    values += u"    const first = colours[0];\r\n"_s;
    return scriptFrom(values, options,
        { u"layer/derive-colours"_s, u"modern/bar-colours"_s, u"modern/running"_s,
            u"modern/blinker"_s });
}
