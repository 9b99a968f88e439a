// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewCompatibilityLayer.h"

#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

using namespace Qt::StringLiterals;

QString PreviewCompatibilityLayer::scriptName()
{
    return u"quendrel-legacy-scrollbars"_s;
}

QString PreviewCompatibilityLayer::scriptSource()
{
    QFile file(u":/web/legacy-scrollbars.js"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript PreviewCompatibilityLayer::script()
{
    QWebEngineScript script;
    script.setName(scriptName());
    script.setSourceCode(scriptSource());
    // Before the page's first element, so that the first paint already has the colours
    // and the page's own scripts find document.all in place.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's own scripts must see document.all and the style names.
    script.setWorldId(QWebEngineScript::MainWorld);
    // Frames of an author's page were written for the same engine.
    script.setRunsOnSubFrames(true);
    return script;
}

void PreviewCompatibilityLayer::installOn(QWebEngineProfile *profile)
{
    QWebEngineScriptCollection *scripts = profile->scripts();
    if (!scripts->find(scriptName()).isEmpty())
        return;
    scripts->insert(script());
}
