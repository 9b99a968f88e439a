// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves local files to the embedded browsers. The preview documents live in ".tmp" files,
// for which the engine would guess no type and show the markup as plain text; through this
// scheme they are served as HTML, and every other file with the type its name tells. HTML goes
// out with the charset the editor reads the file in, so that both show the same characters.
// A file whose bytes the program has provided is served those bytes, without a look at the
// disk.
class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewSchemeHandler)

public:
    static constexpr QByteArrayView schemeName = "quendrel-file";

    explicit PreviewSchemeHandler(QObject *parent = nullptr);

    // Registers the scheme with the engine (and turns the engine's sandbox off when running as
    // root); runs as the application object is created.
    static void registerScheme();
    // Installs one handler on the default profile (once).
    static void installOnDefaultProfile();

    static QUrl urlForFile(const QString &filePath);
    static QString mimeTypeForFile(const QString &filePath);
    // The Content-Type a file is served with; HTML carries the charset of its bytes.
    static QByteArray contentType(const QString &filePath, QByteArrayView bytes);

    // The bytes served for filePath from now on instead of the file's; withdraw() ends that.
    // On the application's thread, as the requests are.
    static void provide(const QString &filePath, const QByteArray &bytes);
    static void withdraw(const QString &filePath);

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
