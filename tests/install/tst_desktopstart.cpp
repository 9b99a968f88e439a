// SPDX-License-Identifier: GPL-3.0-or-later
// The program started as the desktop starts it, on a real X server: its window carries the class
// the desktop entry names (so the desktop ties the two together), and the terminal stays free of
// the web engine's diagnostics unless the user asks for them.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The designer window, found by its caption.
const QString designerTitle = u"Tarnix WYSIWYG Quendrel"_s;

// The X11 class of the designer window ("instance", "class"), empty while there is no such
// window.
QByteArray windowClassOf(const QString &title)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, { u"-name"_s, title, u"WM_CLASS"_s });
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        return {};
    static const QRegularExpression value(u"WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\""_s);
    const auto match = value.match(QString::fromUtf8(xprop.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(2).toUtf8() : QByteArray();
}

QByteArray startupWindowClass()
{
    QFile entry(QStringLiteral(QUENDREL_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!entry.atEnd()) {
        const QByteArray line = entry.readLine().trimmed();
        if (line.startsWith("StartupWMClass="))
            return line.mid(int(sizeof "StartupWMClass=") - 1);
    }
    return {};
}

} // namespace

class TestDesktopStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void start_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("loggingRules");
        QTest::addColumn<bool>("diagnostics");

        QTest::newRow("nominal: quiet") << QStringList() << QString() << false;
        QTest::newRow("asked for: --verbose")
            << QStringList { u"--verbose"_s } << QString() << true;
        // The engine's whole context category: Qt WebEngine 6.4 logs its set-up at info level,
        // which the program turns off, and 6.8 at debug level.
        QTest::newRow("asked for: the user's logging rules")
            << QStringList() << u"qt.webenginecontext=true"_s << true;
    }

    void start()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, loggingRules);
        QFETCH(bool, diagnostics);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.remove(u"QTWEBENGINE_CHROMIUM_FLAGS"_s);
        environment.remove(u"QT_LOGGING_RULES"_s);
        if (!loggingRules.isEmpty())
            environment.insert(u"QT_LOGGING_RULES"_s, loggingRules);

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUENDREL_PROGRAM_PATH), arguments);
        QVERIFY(program.waitForStarted());

        QByteArray windowClass;
        const QDeadlineTimer deadline(120000);
        while (windowClass.isEmpty() && !deadline.hasExpired()
            && program.state() == QProcess::Running) {
            windowClass = windowClassOf(designerTitle);
            if (windowClass.isEmpty())
                program.waitForFinished(250);
        }
        // The engine's messages come while the first preview loads, just after the window shows.
        if (!windowClass.isEmpty())
            program.waitForFinished(3000);
        program.terminate();
        if (!program.waitForFinished(30000))
            program.kill();
        program.waitForFinished();
        const QByteArray err = program.readAllStandardError();

        QVERIFY2(!windowClass.isEmpty(), err.constData());
        QCOMPARE(windowClass, startupWindowClass());

        static const QRegularExpression engineDiagnostics(
            u"^(qt\\.webenginecontext: |\\[[0-9:/.]+:(INFO|WARNING|ERROR):)"_s,
            QRegularExpression::MultilineOption);
        const bool shown = engineDiagnostics.match(QString::fromUtf8(err)).hasMatch();
        QVERIFY2(shown == diagnostics, err.constData());
    }
};

QTEST_GUILESS_MAIN(TestDesktopStart)
#include "tst_desktopstart.moc"
