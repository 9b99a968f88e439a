// SPDX-License-Identifier: GPL-3.0-or-later
#include "SamplePageLength.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

using namespace Qt::StringLiterals;

void SamplePageLength::applyTo(QWebEnginePage *page)
{
    const QString name = u"quendrel-sample-length"_s;
    if (!page->scripts().find(name).isEmpty())
        return;
    QFile file(u":/web/preview/sample-length.js"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The preview's sample-length script is missing from the resources");
        return;
    }
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(QString::fromUtf8(file.readAll()));
    // Once the page's elements are there; the layer sees the page grow and draws the bar.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    // Apart from the page's own scripts, which the classic code writes.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
}
