#include "PreviewView.h"

#include "PreviewSchemeHandler.h"

#include <QUrl>

PreviewView::PreviewView(QWidget *parent)
    : QWebEngineView(parent)
{
    PreviewSchemeHandler::installOnDefaultProfile();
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
