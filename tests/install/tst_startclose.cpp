// SPDX-License-Identifier: GPL-3.0-or-later
// The program started and closed again and again on a real X server, as a user does, with and
// without an accessibility bus for screen readers: every run shows its window, closes when the
// window is asked to close, and ends cleanly. QUENDREL_START_RUNS sets the runs per case (5
// unless set; a long hunt for a rare failure takes a few hundred).
#include <cstdlib>
#include <memory>
#include <optional>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <utility>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray designerTitle = "Tarnix WYSIWYG Quendrel";

// A connection of the test's own to the X server the program shows its windows on.
class XDisplay
{
public:
    XDisplay()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
    }
    ~XDisplay() { xcb_disconnect(m_connection); }
    Q_DISABLE_COPY_MOVE(XDisplay)

    bool isValid() const { return !xcb_connection_has_error(m_connection) && m_root; }

    // The shown top-level window titled title.
    std::optional<xcb_window_t> shownWindow(const QByteArray &title) const
    {
        const auto tree = reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (!tree)
            return std::nullopt;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto attributes = reply(xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            if (name(children[i]) == title)
                return children[i];
        }
        return std::nullopt;
    }

    // Asks the window to close, as a window manager's close button does.
    void askToClose(xcb_window_t window) const
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, false, window, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

private:
    template<typename T> static std::unique_ptr<T, decltype(&std::free)> reply(T *value)
    {
        return { value, &std::free };
    }

    xcb_atom_t atom(const char *atomName) const
    {
        const auto answer = reply(xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, false, uint16_t(qstrlen(atomName)), atomName), nullptr));
        return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray name(xcb_window_t window) const
    {
        const auto property = reply(xcb_get_property_reply(m_connection,
            xcb_get_property(
                m_connection, false, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (!property)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())),
            xcb_get_property_value_length(property.get()));
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
};

// A session bus of the test's own, for as long as it lives; screen readers reach programs
// through the accessibility bus it starts on request.
class SessionBus
{
public:
    SessionBus()
    {
        m_daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
        if (!m_daemon.waitForStarted())
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) { }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~SessionBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
    }
    Q_DISABLE_COPY_MOVE(SessionBus)

    QString address() const { return m_address; }

    // The accessibility bus's address, as programs ask for it; empty without one.
    QString accessibilityBus() const
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, u"session"_s);
        const QDBusMessage answer
            = bus.call(QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s,
                           u"org.a11y.Bus"_s, u"GetAddress"_s),
                QDBus::Block, 20000);
        QDBusConnection::disconnectFromBus(u"session"_s);
        return answer.arguments().value(0).toString();
    }

    // Tells the programs on this bus that a screen reader runs, as a desktop does when one is
    // turned on; true when the bus took it.
    bool announceScreenReader() const
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, u"session"_s);
        QDBusMessage message = QDBusMessage::createMethodCall(
            u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, u"Set"_s);
        message.setArguments({ u"org.a11y.Status"_s, u"ScreenReaderEnabled"_s,
            QVariant::fromValue(QDBusVariant(true)) });
        const QDBusMessage answer = bus.call(message, QDBus::Block, 20000);
        QDBusConnection::disconnectFromBus(u"session"_s);
        return answer.type() == QDBusMessage::ReplyMessage;
    }

private:
    QProcess m_daemon;
    QString m_address;
};

// Walks the accessibility tree of every program on the accessibility bus, as a screen reader
// does when a window appears: children, roles, names and states.
class TreeWalker
{
public:
    explicit TreeWalker(const QString &address)
        : m_bus(QDBusConnection::connectToBus(address, u"accessibility"_s))
    { }
    ~TreeWalker() { QDBusConnection::disconnectFromBus(u"accessibility"_s); }
    Q_DISABLE_COPY_MOVE(TreeWalker)

    bool isConnected() const { return m_bus.isConnected(); }

    // The number of nodes visited.
    int walk()
    {
        int visited = 0;
        visit(u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s, 0, visited);
        return visited;
    }

private:
    using Reference = std::pair<QString, QDBusObjectPath>;

    QDBusMessage call(const QString &service, const QString &path, const QString &interface,
        const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, 2000);
    }

    void visit(const QString &service, const QString &path, int depth, int &visited)
    {
        if (depth > 8 || visited > 400)
            return;
        ++visited;
        const QString accessible = u"org.a11y.atspi.Accessible"_s;
        call(service, path, accessible, u"GetRole"_s);
        call(service, path, accessible, u"GetState"_s);
        call(service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
            { accessible, u"Name"_s });
        const QDBusMessage children = call(service, path, accessible, u"GetChildren"_s);
        if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty())
            return;
        QList<Reference> references;
        const QDBusArgument argument = children.arguments().first().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            Reference reference;
            argument.beginStructure();
            argument >> reference.first >> reference.second;
            argument.endStructure();
            references.append(reference);
        }
        argument.endArray();
        for (const Reference &child : std::as_const(references))
            visit(child.first, child.second.path(), depth + 1, visited);
    }

    QDBusConnection m_bus;
};

// Where every thread of a program that stopped answering stands, for the report; empty where
// gdb is not installed.
QByteArray threadStacks(qint64 pid)
{
    QProcess gdb;
    gdb.start(u"gdb"_s,
        { u"-p"_s, QString::number(pid), u"-batch"_s, u"-nx"_s, u"-ex"_s,
            u"thread apply all bt 30"_s });
    if (!gdb.waitForFinished(60000)) {
        gdb.kill();
        gdb.waitForFinished();
    }
    const QByteArray stacks = gdb.readAllStandardOutput();
    return stacks.isEmpty() ? QByteArray()
                            : "\nThe program's threads when it was stopped:\n" + stacks;
}

} // namespace

class TestStartClose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_display.isValid(), "No X server to show the program on");
        QVERIFY2(!m_bus.address().isEmpty(), "No session bus could be started");
        const QString accessibilityBus = m_bus.accessibilityBus();
        QVERIFY2(!accessibilityBus.isEmpty(), "No accessibility bus on the session bus");
        m_walker = std::make_unique<TreeWalker>(accessibilityBus);
        QVERIFY2(m_walker->isConnected(), "Cannot connect to the accessibility bus");
        QVERIFY2(m_bus.announceScreenReader(), "The session bus takes no screen reader status");
    }

    void startThenClose_data()
    {
        QTest::addColumn<bool>("accessibilityBus");
        QTest::addColumn<bool>("alwaysOn");
        const int runs = qEnvironmentVariableIntValue("QUENDREL_START_RUNS") > 0
            ? qEnvironmentVariableIntValue("QUENDREL_START_RUNS")
            : 5;
        for (int run = 1; run <= runs; ++run) {
            // The desktop's way: the program learns from the bus, while it starts, that a
            // screen reader runs.
            QTest::addRow("screen reader on, run %d", run) << true << false;
            // Qt's own switch: the program speaks to the bus from its first moment.
            QTest::addRow("accessibility always on, run %d", run) << true << true;
            QTest::addRow("no accessibility bus, run %d", run) << false << false;
        }
    }

    void startThenClose()
    {
        QFETCH(bool, accessibilityBus);
        QFETCH(bool, alwaysOn);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        environment.remove(u"AT_SPI_BUS_ADDRESS"_s);
        environment.remove(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s);
        if (accessibilityBus) {
            environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.address());
            if (alwaysOn)
                environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        } else {
            // No session bus, and none started on request ("autolaunch" forks the program).
            environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
            environment.insert(u"NO_AT_BRIDGE"_s, u"1"_s);
        }

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUENDREL_PROGRAM_PATH));
        QVERIFY(program.waitForStarted());

        // With the bus on, a screen reader's questions come in while the program starts.
        int mostSeen = 0;
        const auto wait = [&](int ms) {
            const QDeadlineTimer until(ms);
            do {
                if (accessibilityBus)
                    mostSeen = qMax(mostSeen, m_walker->walk());
                program.waitForFinished(int(qMin<qint64>(until.remainingTime(), 50)));
            } while (!until.hasExpired() && program.state() == QProcess::Running);
        };
        std::optional<xcb_window_t> window;
        const QDeadlineTimer deadline(60000);
        while (!window && !deadline.hasExpired() && program.state() == QProcess::Running) {
            window = m_display.shownWindow(designerTitle);
            if (!window)
                wait(50);
        }
        if (!window && program.state() == QProcess::Running) {
            const QByteArray stacks = threadStacks(program.processId());
            program.kill();
            program.waitForFinished();
            QFAIL(("No window within a minute; error output:\n" + program.readAllStandardError()
                + stacks)
                      .constData());
        }
        const bool shown = window.has_value();
        // A screen reader finds the program soon after its window shows.
        const QDeadlineTimer registered(10000);
        while (shown && accessibilityBus && mostSeen <= 2 && !registered.hasExpired()
            && program.state() == QProcess::Running)
            wait(50);
        if (shown) {
            // Closed at once or while the first preview still loads, at varying moments.
            wait(int(QRandomGenerator::global()->bounded(1500)));
            m_display.askToClose(*window);
        }
        QByteArray stacks;
        if (!program.waitForFinished(30000)) {
            stacks = threadStacks(program.processId());
            program.kill();
            program.waitForFinished();
        }
        const QByteArray report = "exit status " + QByteArray::number(int(program.exitStatus()))
            + ", exit code " + QByteArray::number(program.exitCode()) + ", error output:\n"
            + program.readAllStandardError() + stacks;
        QVERIFY2(shown, report.constData());
        // The reader reached the program's own nodes, not only the desktop's.
        if (accessibilityBus)
            QVERIFY2(mostSeen > 2, QByteArray::number(mostSeen).constData());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
            report.constData());
    }

private:
    XDisplay m_display;
    SessionBus m_bus;
    std::unique_ptr<TreeWalker> m_walker;
};

QTEST_GUILESS_MAIN(TestStartClose)
#include "tst_startclose.moc"
