#include "PreviewSchemeHandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <unistd.h>

using namespace Qt::StringLiterals;

PreviewSchemeHandler::PreviewSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{ }

void PreviewSchemeHandler::registerScheme()
{
    // The engine's sandbox cannot work for root; everyone else keeps it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    if (QWebEngineUrlScheme::schemeByName(schemeName.toByteArray()).name() == schemeName)
        return;
    QWebEngineUrlScheme scheme(schemeName.toByteArray());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed
        | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {
void registerPreviewScheme()
{
    PreviewSchemeHandler::registerScheme();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerPreviewScheme)

void PreviewSchemeHandler::installOnDefaultProfile()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    if (profile->urlSchemeHandler(schemeName.toByteArray()))
        return;
    profile->installUrlSchemeHandler(schemeName.toByteArray(), new PreviewSchemeHandler(profile));
}

QUrl PreviewSchemeHandler::urlForFile(const QString &filePath)
{
    QUrl url = QUrl::fromLocalFile(filePath);
    url.setScheme(QString::fromLatin1(schemeName));
    return url;
}

QString PreviewSchemeHandler::mimeTypeForFile(const QString &filePath)
{
    if (filePath.endsWith(u".tmp"_s, Qt::CaseInsensitive))
        return u"text/html"_s;
    return QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchExtension).name();
}

void PreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    QUrl fileUrl = job->requestUrl();
    fileUrl.setScheme(u"file"_s);
    const QString path = fileUrl.toLocalFile();

    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *buffer = new QBuffer(job);
    buffer->setData(file.readAll());
    buffer->open(QIODevice::ReadOnly);
    job->reply(mimeTypeForFile(path).toLatin1(), buffer);
}
