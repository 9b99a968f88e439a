// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

// A headless Chromium driven through its DevTools protocol over the pipe it opens with
// --remote-debugging-pipe (it reads commands on descriptor 3 and writes answers on 4, each
// message ending in a NUL byte). Calls block until Chromium answers; a test runs one browser
// and asks it one thing at a time.
class ChromiumDevTools
{
public:
    ChromiumDevTools() = default;
    ~ChromiumDevTools();
    ChromiumDevTools(const ChromiumDevTools &) = delete;
    ChromiumDevTools &operator=(const ChromiumDevTools &) = delete;

    // Starts `program` with `arguments` (the pipe's switch is added), its standard error going
    // to `logFile`, and attaches to its first page. An empty result means it runs; otherwise
    // it says why not.
    QString start(const QString &program, const QStringList &arguments, const QString &logFile);
    // A command to the attached page (or to the browser with `toBrowser`); the result object,
    // or an empty object with error() set.
    QJsonObject call(const QString &method, const QJsonObject &params = {}, bool toBrowser = false);
    // Waits for the page's event `method` (one that came before the call counts too).
    QJsonObject waitFor(const QString &method);
    QString error() const { return m_error; }

    // The viewport, or the part of it at `clip`, as drawn now.
    QImage screenshot(const QRect &clip = {});
    // The mouse's events: move to, press and release the left button at (x, y).
    bool mouse(const QString &type, int x, int y);
    // Closes the browser and waits for it; the destructor does it too.
    void close();

private:
    bool send(const QJsonObject &message);
    bool receive(int timeoutMs);

    pid_t m_pid = -1;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    int m_nextId = 1;
    QString m_session;
    QString m_error;
    QByteArray m_pending;
    QList<QJsonObject> m_events;
    QList<QJsonObject> m_answers;
};
