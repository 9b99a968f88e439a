#include "PreviewView.h"

#include "PreviewCompatibilityLayer.h"
#include "PreviewSchemeHandler.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>

PreviewView::PreviewView(QWidget *parent)
    : QWebEngineView(parent)
{
    PreviewSchemeHandler::installOnDefaultProfile();
    // On the profile rather than on this view's page, so that the pages the views are
    // given later take it too.
    PreviewCompatibilityLayer::installOn(QWebEngineProfile::defaultProfile());
}

void PreviewView::warmUp()
{
    if (m_navigationCount == 0)
        load(QUrl(QStringLiteral("about:blank")));
}

void PreviewView::prepareSurface()
{
    // Any use of the page sets it up at once; an empty script loads nothing.
    page()->runJavaScript(QString());
}

void PreviewView::navigate(const QString &filePath)
{
    navigateToUrl(QUrl::fromLocalFile(filePath));
}

void PreviewView::navigateToUrl(const QUrl &url)
{
    QUrl target = url;
    if (target.isLocalFile())
        target.setScheme(QString::fromLatin1(PreviewSchemeHandler::schemeName));
    ++m_navigationCount;
    Q_EMIT navigationRequested(target);
    load(target);
}
