// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

// A headless Firefox driven through Marionette, its own remote protocol: commands and answers
// as JSON arrays, each sent as its length, a colon and the text. Calls block until Firefox
// answers. Its screenshots leave the scroll bars out, so a test reads what the page computes
// for them instead.
class FirefoxMarionette
{
public:
    FirefoxMarionette() = default;
    ~FirefoxMarionette();
    FirefoxMarionette(const FirefoxMarionette &) = delete;
    FirefoxMarionette &operator=(const FirefoxMarionette &) = delete;

    // Starts `program` headless with a profile of its own in `profileDir` (`prefs` go into its
    // user.js) and opens a session. An empty result means it runs; otherwise it says why not.
    QString start(const QString &program, const QString &profileDir, const QStringList &prefs);
    // A command and its answer's value, or an undefined value with error() set.
    QJsonValue call(const QString &name, const QJsonObject &params = {});
    // Runs `script` (a function body) in the page, or in the browser's own chrome.
    QJsonValue evaluate(const QString &script, bool chrome = false);
    QString error() const { return m_error; }
    void close();

private:
    QJsonValue receive();

    QProcess m_process;
    QTcpSocket m_socket;
    QByteArray m_pending;
    int m_nextId = 1;
    QString m_error;
};
