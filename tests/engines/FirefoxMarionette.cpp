// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirefoxMarionette.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// The same number goes into the profile's user.js and into the connect loop of start(), so the
// browser listens where the test dials. Being fixed, it suits one browser at a time.
constexpr quint16 port = 28283;
// Bounds the connect loop and each receive() separately. A call() that skips unrelated messages
// starts a new wait for each, so it can last longer than this.
constexpr int answerTimeoutMs = 60000;

} // namespace

FirefoxMarionette::~FirefoxMarionette()
{
    close();
}

// Returns an empty string once a session is open, otherwise the reason it failed.
QString FirefoxMarionette::start(
    const QString &program, const QString &profileDir, const QStringList &prefs)
{
    QDir().mkpath(profileDir);
    QFile userJs(profileDir + u"/user.js"_s);
    if (!userJs.open(QIODevice::WriteOnly))
        return userJs.errorString();
    QStringList lines = prefs;
    lines << u"user_pref(\"marionette.port\", %1);"_s.arg(port);
    userJs.write((lines.join(u'\n') + u'\n').toUtf8());
    // Closing flushes the preferences to disk before Firefox starts and reads them.
    userJs.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, profileDir);
    m_process.setProcessEnvironment(env);
    // Merging sends standard error to firefox.log along with standard output.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(profileDir + u"/firefox.log"_s);
    // System access lets the test change a preference while a page is open (reduced motion).
    m_process.start(program,
        { u"--headless"_s, u"--marionette"_s, u"--no-remote"_s, u"-remote-allow-system-access"_s,
            u"--profile"_s, profileDir });
    if (!m_process.waitForStarted())
        return u"cannot start %1"_s.arg(program);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        m_socket.connectToHost(u"127.0.0.1"_s, port);
        if (m_socket.waitForConnected(1000))
            break;
        // Drops the failed attempt so that the next connectToHost() starts from an unconnected
        // socket.
        m_socket.abort();
        if (timer.elapsed() > answerTimeoutMs || m_process.state() == QProcess::NotRunning)
            return u"Firefox's Marionette did not open"_s;
        QThread::msleep(200);
    }
    // Its greeting, then a session.
    if (receive().isUndefined())
        return m_error;
    // call() clears m_error first, so what is returned below is empty unless the session was
    // refused or timed out.
    call(u"WebDriver:NewSession"_s, { { u"capabilities"_s, QJsonObject() } });
    return m_error;
}

QJsonValue FirefoxMarionette::receive()
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // A message is its length in bytes, a colon, then the JSON. With "5:[1,2]" pending, colon
        // is 1 and length 5, so 7 bytes must be there; the text starts at offset 2 and all 7 are
        // removed. Bytes after them stay in m_pending for the next receive().
        const qsizetype colon = m_pending.indexOf(':');
        if (colon > 0) {
            const qsizetype length = m_pending.left(colon).toLongLong();
            if (m_pending.size() >= colon + 1 + length) {
                const QByteArray text = m_pending.mid(colon + 1, length);
                m_pending.remove(0, colon + 1 + length);
                const QJsonDocument message = QJsonDocument::fromJson(text);
                return message.isArray() ? QJsonValue(message.array())
                                         : QJsonValue(message.object());
            }
        }
        const int left = answerTimeoutMs - int(timer.elapsed());
        if (left <= 0 || !m_socket.waitForReadyRead(left)) {
            m_error = u"no answer from Firefox"_s;
            return QJsonValue(QJsonValue::Undefined);
        }
        m_pending += m_socket.readAll();
    }
}

QJsonValue FirefoxMarionette::call(const QString &name, const QJsonObject &params)
{
    m_error.clear();
    const int id = m_nextId++;
    const QByteArray text
        = QJsonDocument(QJsonArray { 0, id, name, params }).toJson(QJsonDocument::Compact);
    // The prefix counts the UTF-8 bytes of the text, not its characters.
    m_socket.write(QByteArray::number(text.size()) + ':' + text);
    m_socket.waitForBytesWritten();
    for (;;) {
        const QJsonValue answer = receive();
        if (answer.isUndefined())
            return answer;
        const QJsonArray reply = answer.toArray();
        // Passes over anything that isn't the reply to this command, such as the late answer to an
        // earlier call that timed out.
        if (reply.size() < 4 || reply.at(1).toInt() != id)
            continue;
        if (reply.at(2).isObject()) {
            m_error = name + u": "_s + reply.at(2)[u"message"_s].toString();
            return QJsonValue(QJsonValue::Undefined);
        }
        const QJsonValue result = reply.at(3);
        // Unwraps {"value": 3} to 3. A script's null comes back as Null, which callers can tell
        // from the Undefined of a failure.
        return result.isObject() && result.toObject().contains(u"value"_s) ? result[u"value"_s]
                                                                           : result;
    }
}

QJsonValue FirefoxMarionette::evaluate(const QString &script, bool chrome)
{
    if (chrome)
        call(u"Marionette:SetContext"_s, { { u"value"_s, u"chrome"_s } });
    const QJsonValue value = call(
        u"WebDriver:ExecuteScript"_s, { { u"script"_s, script }, { u"args"_s, QJsonArray() } });
    // Switching the context back goes through call(), which clears m_error, so the script's own
    // failure is kept here and restored afterwards.
    const QString failure = m_error;
    if (chrome)
        call(u"Marionette:SetContext"_s, { { u"value"_s, u"content"_s } });
    m_error = failure;
    return value;
}

// Does nothing when neither the socket nor the process is active, so it can be called again or
// before start().
void FirefoxMarionette::close()
{
    if (m_socket.state() == QAbstractSocket::ConnectedState) {
        call(u"Marionette:Quit"_s, { { u"flags"_s, QJsonArray { u"eForceQuit"_s } } });
        m_socket.close();
    }
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(20000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}
