// The program's few command-line flags: --help and --version answer on standard output and
// exit without a GUI, so they must work where no display exists.
#include "Identity.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QByteArray out;
        QByteArray err;
    };

    // Runs the program with no display of any kind: a GUI start would fail at once.
    static Result runWithoutDisplay(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto &name : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s })
            environment.remove(name);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUENDREL_PROGRAM_PATH), arguments);
        Result result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.status = process.exitStatus();
        result.code = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private Q_SLOTS:
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("version");

        QTest::newRow("nominal: --version") << QStringList { u"--version"_s } << true;
        QTest::newRow("nominal: --help") << QStringList { u"--help"_s } << false;
        QTest::newRow("nominal: -h") << QStringList { u"-h"_s } << false;
        QTest::newRow("ignored arguments around --version")
            << QStringList { u"page.html"_s, u"--unknown"_s, u"--version"_s, u"-x"_s } << true;
        QTest::newRow("ignored arguments around --help")
            << QStringList { u"--unknown"_s, u"--help"_s, u"page.html"_s } << false;
        QTest::newRow("--verbose with --version")
            << QStringList { u"--verbose"_s, u"--version"_s } << true;
        QTest::newRow("--help before --version")
            << QStringList { u"--help"_s, u"--version"_s } << false;
    }

    void answersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, version);

        const Result result = runWithoutDisplay(arguments);
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.code, 0);
        QCOMPARE(result.err, QByteArray());
        if (version) {
            QCOMPARE(result.out, QByteArray(QUENDREL_PRODUCT_NAME " " QUENDREL_VERSION "\n"));
            return;
        }
        QVERIFY2(result.out.startsWith("Usage: quendrel "), result.out.constData());
        for (const char *option : { "--help", "--version", "--verbose" })
            QVERIFY2(result.out.contains(option), option);
        QVERIFY(result.out.endsWith('\n'));
    }

    // Anything else is no request to this program: it goes on to start its window (which fails
    // here for want of a display) instead of answering or refusing the argument.
    void unknownArgument_startsTheProgram()
    {
        const Result result = runWithoutDisplay({ u"--unknown"_s, u"page.html"_s });
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.status != QProcess::NormalExit || result.code != 0, result.err.constData());
        QVERIFY2(result.err.contains("display"), result.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
