// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewSchemeHandler.h"

#include "LocalFile.h"
#include "PageEncoding.h"

#include <limits>
#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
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

namespace {

// By the path the request's address gives.
QHash<QString, QByteArray> &providedFiles()
{
    static QHash<QString, QByteArray> files;
    return files;
}

QString requestPath(const QString &filePath)
{
    return QUrl::fromLocalFile(filePath).toLocalFile();
}

} // namespace

void PreviewSchemeHandler::provide(const QString &filePath, const QByteArray &bytes)
{
    providedFiles().insert(requestPath(filePath), bytes);
}

void PreviewSchemeHandler::withdraw(const QString &filePath)
{
    providedFiles().remove(requestPath(filePath));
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

QByteArray PreviewSchemeHandler::contentType(const QString &filePath, QByteArrayView bytes)
{
    QByteArray type = mimeTypeForFile(filePath).toLatin1();
    if (type != "text/html")
        return type;
    // Without a charset the engine would guess one; this is the one the page was read and
    // written in (see PageEncoding).
    const QByteArray charset = PageEncoding::charsetName(bytes);
    if (!charset.isEmpty())
        type += ";charset=" + charset;
    return type;
}

void PreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    QUrl fileUrl = job->requestUrl();
    fileUrl.setScheme(u"file"_s);
    const QString path = fileUrl.toLocalFile();

    // A page may name a pipe or a device; those are refused rather than waited on.
    const auto provided = providedFiles().constFind(path);
    QByteArray bytes;
    QString error;
    if (provided != providedFiles().cend()) {
        bytes = *provided;
    } else if (path.isEmpty()
        || !LocalFile::read(path, std::numeric_limits<qint64>::max() - 1, bytes, error)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *buffer = new QBuffer(job);
    const QByteArray type = contentType(path, bytes);
    buffer->setData(std::move(bytes));
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
}
