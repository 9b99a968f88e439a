// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChromiumDevTools.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRect>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

// Starts a browser as a child process and exchanges JSON messages with it over two pipes, each
// message ended by a zero byte. start() must succeed first, because it finds a page and stores the
// session that later page commands carry. call() sends a numbered request and runs receive() until
// the answer with that number arrives. receive() sorts whatever comes into m_answers and m_events,
// so an event that arrives during a call() is still there for a later waitFor(). Failures show as
// empty results, with the reason in m_error.
extern char **environ;

namespace {

// Limits one whole call() or waitFor(), not each read inside it.
constexpr int answerTimeoutMs = 60000;

// A descriptor above the two the child gets, so that moving it there never lands on itself.
int above4(int fd)
{
    // Close-on-exec keeps these descriptors out of the browser. It inherits just the copies that
    // dup2 makes at 3 and 4, which do not carry the flag.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

} // namespace

ChromiumDevTools::~ChromiumDevTools()
{
    close();
}

QString ChromiumDevTools::start(
    const QString &program, const QStringList &arguments, const QString &logFile)
{
    int commands[2];
    int answers[2];
    if (::pipe(commands) != 0 || ::pipe(answers) != 0)
        return u"no pipe: %1"_s.arg(QString::fromLocal8Bit(::strerror(errno)));
    for (int *fd : { &commands[0], &commands[1], &answers[0], &answers[1] })
        *fd = above4(*fd);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
    posix_spawn_file_actions_adddup2(&actions, answers[1], 4);
    const QByteArray log = logFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(
        &actions, 2, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    // Owns the bytes that argv points into, so it has to outlive the posix_spawn call.
    QList<QByteArray> texts { program.toLocal8Bit() };
    for (const QString &argument : arguments)
        texts << argument.toLocal8Bit();
    texts << QByteArrayLiteral("--remote-debugging-pipe");
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    // posix_spawn returns the error number itself, which is why the message below uses spawned and
    // not errno.
    const int spawned = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent gives up the child's ends here. With answers[1] still open, the read in receive()
    // would not see end of file when the browser exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(commands[0]);
    ::close(answers[1]);
    m_toBrowser = commands[1];
    m_fromBrowser = answers[0];
    if (spawned != 0) {
        m_pid = -1;
        return u"cannot start %1: %2"_s.arg(program, QString::fromLocal8Bit(::strerror(spawned)));
    }

    // Sent to the browser itself, as there is no session yet. Waiting for this answer also waits
    // for the browser to come up.
    const QJsonObject targets = call(u"Target.getTargets"_s, {}, true);
    QString page;
    for (const QJsonValue &target : targets.value(u"targetInfos"_s).toArray()) {
        if (target[u"type"_s].toString() == u"page"_s) {
            page = target[u"targetId"_s].toString();
            break;
        }
    }
    if (page.isEmpty())
        return u"no page in Chromium: %1"_s.arg(m_error);
    // With flatten, page messages travel over the same pipe and are told apart by a top-level
    // sessionId, which call() adds.
    const QJsonObject attached = call(
        u"Target.attachToTarget"_s, { { u"targetId"_s, page }, { u"flatten"_s, true } }, true);
    m_session = attached.value(u"sessionId"_s).toString();
    if (m_session.isEmpty())
        return u"cannot attach to the page: %1"_s.arg(m_error);
    // A successful Page.enable also yields an empty result, so m_error has to decide.
    if (call(u"Page.enable"_s).isEmpty() && !m_error.isEmpty())
        return m_error;
    return QString();
}

// Can be called repeatedly: m_pid and both descriptors are reset to -1. The pipes stay open until
// the process has ended, so that it can still read the close command.
void ChromiumDevTools::close()
{
    if (m_pid > 0) {
        // Uses send() because call() would block waiting for an answer.
        if (m_toBrowser >= 0)
            send({ { u"id"_s, m_nextId++ }, { u"method"_s, u"Browser.close"_s } });
        // Chromium ends its own children; the one it does not end in time is ended here.
        QElapsedTimer timer;
        timer.start();
        // WNOHANG gives 0 while the child still runs. Any other result ends the loop, with an
        // ended child already reaped.
        while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (timer.elapsed() > 20000) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                break;
            }
            ::usleep(20000);
        }
        m_pid = -1;
    }
    for (int *fd : { &m_toBrowser, &m_fromBrowser }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool ChromiumDevTools::send(const QJsonObject &message)
{
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    qsizetype written = 0;
    while (written < bytes.size()) {
        // A pipe may take only part of the bytes, so the loop goes on from where the last write
        // stopped.
        const ssize_t n = ::write(m_toBrowser, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = u"Chromium's pipe is closed"_s;
            return false;
        }
        written += n;
    }
    return true;
}

// Reads what has come, sorting whole messages into answers and events; false when nothing
// came within `timeoutMs` or the browser has gone.
bool ChromiumDevTools::receive(int timeoutMs)
{
    pollfd fd { m_fromBrowser, POLLIN, 0 };
    const int ready = ::poll(&fd, 1, timeoutMs);
    if (ready <= 0)
        return false;
    char buffer[65536];
    const ssize_t n = ::read(m_fromBrowser, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    // A read can end inside a message. After {"id":1}, a zero byte and {"me, one answer is queued
    // and {"me waits here for the next read. The result is true even when no message was
    // completed, so callers search again.
    m_pending.append(buffer, n);
    qsizetype end;
    while ((end = m_pending.indexOf('\0')) >= 0) {
        const QJsonObject message = QJsonDocument::fromJson(m_pending.left(end)).object();
        m_pending.remove(0, end + 1);
        (message.contains(u"id"_s) ? m_answers : m_events).append(message);
    }
    return true;
}

QJsonObject ChromiumDevTools::call(const QString &method, const QJsonObject &params, bool toBrowser)
{
    m_error.clear();
    const int id = m_nextId++;
    QJsonObject message { { u"id"_s, id }, { u"method"_s, method }, { u"params"_s, params } };
    if (!toBrowser)
        message.insert(u"sessionId"_s, m_session);
    if (!send(message))
        return {};
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (qsizetype i = 0; i < m_answers.size(); ++i) {
            if (m_answers[i].value(u"id"_s).toInt() != id)
                continue;
            const QJsonObject answer = m_answers.takeAt(i);
            if (answer.contains(u"error"_s)) {
                m_error = method + u": "_s + answer.value(u"error"_s)[u"message"_s].toString();
                return {};
            }
            return answer.value(u"result"_s).toObject();
        }
        // The time left shrinks with each round: after 45000 ms, receive() may wait 15000 more.
        const int left = answerTimeoutMs - int(timer.elapsed());
        if (left <= 0 || !receive(left)) {
            m_error = method + u": no answer from Chromium"_s;
            return {};
        }
    }
}

// Takes the oldest queued event of this name, even one that came before the call, and leaves
// events of other names queued.
QJsonObject ChromiumDevTools::waitFor(const QString &method)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (qsizetype i = 0; i < m_events.size(); ++i) {
            if (m_events[i].value(u"method"_s).toString() == method)
                return m_events.takeAt(i).value(u"params"_s).toObject();
        }
        const int left = answerTimeoutMs - int(timer.elapsed());
        if (left <= 0 || !receive(left)) {
            m_error = method + u": did not come"_s;
            return {};
        }
    }
}

QImage ChromiumDevTools::screenshot(const QRect &clip)
{
    QJsonObject params { { u"format"_s, u"png"_s } };
    // A null rectangle, with width and height both 0, sends no clip.
    if (!clip.isNull()) {
        params.insert(u"clip"_s,
            QJsonObject { { u"x"_s, clip.x() }, { u"y"_s, clip.y() }, { u"width"_s, clip.width() },
                { u"height"_s, clip.height() }, { u"scale"_s, 1 } });
    }
    const QJsonObject shot = call(u"Page.captureScreenshot"_s, params);
    // After a failed call the data is empty and the returned image is null.
    return QImage::fromData(
        QByteArray::fromBase64(shot.value(u"data"_s).toString().toLatin1()), "PNG");
}

bool ChromiumDevTools::mouse(const QString &type, int x, int y)
{
    QJsonObject params { { u"type"_s, type }, { u"x"_s, x }, { u"y"_s, y } };
    // Every type but a move is sent as a single left-button action, so a click takes two calls, a
    // press and a release.
    if (type != u"mouseMoved"_s) {
        params.insert(u"button"_s, u"left"_s);
        params.insert(u"clickCount"_s, 1);
    } else {
        params.insert(u"button"_s, u"none"_s);
    }
    call(u"Input.dispatchMouseEvent"_s, params);
    return m_error.isEmpty();
}
