// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewPage.h"

#include <QUrl>
#include <QWebEngineProfile>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPreviewPage, "quendrel.preview.page", QtWarningMsg)

PreviewPage::PreviewPage(const QString &viewName, QObject *parent)
    : QWebEnginePage(parent)
    , m_viewName(viewName)
{ }

PreviewPage::PreviewPage(const QString &viewName, QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_viewName(viewName)
{ }

PreviewPage::~PreviewPage() = default;

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
    const QString &message, int lineNumber, const QString &sourceID)
{
    static const char *const levels[] { "info", "warning", "error" };
    qCInfo(lcPreviewPage).noquote() << u"%1, %2:%3 (%4): %5"_s.arg(m_viewName,
        QUrl(sourceID).fileName(), QString::number(lineNumber),
        QLatin1StringView(levels[qBound(0, int(level), 2)]), message);
}
