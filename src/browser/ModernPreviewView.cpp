// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernPreviewView.h"

#include "PreviewPage.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

ModernPreviewView::ModernPreviewView(QWidget *parent)
    : QWebEngineView(parent)
    , m_profile(new QWebEngineProfile(this))
{
    setPage(new PreviewPage(u"modern preview"_s, m_profile, this));
}

ModernPreviewView::~ModernPreviewView()
{
    // The page must go before its profile.
    delete page();
}

bool ModernPreviewView::showDocument(const QString &filePath, const QByteArray &document)
{
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return false;
    file.close();
    load(QUrl::fromLocalFile(filePath));
    return true;
}

EffectPause::EffectPause(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
{
    connect(view, &QWebEngineView::loadFinished, this, [this] {
        if (m_paused)
            apply();
    });
}

void EffectPause::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused)
        apply();
    else
        m_view->reload();
}

void EffectPause::apply()
{
    m_view->page()->runJavaScript(
        u"window.setTimeout = function () { return 0; }; window.setInterval = window.setTimeout;"_s,
        QWebEngineScript::MainWorld);
}
