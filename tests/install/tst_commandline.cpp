// SPDX-License-Identifier: GPL-3.0-or-later
// The program's few command-line flags: --help and --version answer on standard output and
// exit without a GUI, so they must work where no display exists; any other argument is refused,
// and a start without a display ends with one line instead of a crash.
#include "Identity.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// Every test starts the built program as a child process through runWithoutDisplay, then checks
// how it ended, its exit code and its two output streams, each held apart. The _data slots feed
// rows of arguments to the slot of the same name, which runs once per row. Exit codes tell the
// outcomes apart: 0 for an answered flag, 2 for a refused argument, 1 when the arguments were
// accepted but no display could be opened.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        // The defaults describe a failure, so a program that never started or had to be killed
        // cannot pass the NormalExit check that each test makes first.
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QByteArray out;
        QByteArray err;
    };

    // Runs the program with no display of any kind: a GUI start would fail at once.
    static Result runWithoutDisplay(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without this, a desktop session running the tests would lend its display to the child
        // and the outcome would depend on the machine.
        for (const auto &name : { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s })
            environment.remove(name);
        // The xcb platform needs an X server, so a GUI start fails here; an inherited value such
        // as offscreen would let it succeed.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUENDREL_PROGRAM_PATH), arguments);
        Result result;
        // False covers both a program that could not start and one still running after 60 seconds,
        // for example because it opened a window.
        if (!process.waitForFinished(60000)) {
            process.kill();
            // Reaps the killed child before the QProcess is destroyed.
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
    // The version column picks the expected answer: true for the version line, false for the usage
    // text.
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("version");

        QTest::newRow("nominal: --version") << QStringList { u"--version"_s } << true;
        QTest::newRow("nominal: --help") << QStringList { u"--help"_s } << false;
        QTest::newRow("nominal: -h") << QStringList { u"-h"_s } << false;
        // Qt's own options are let through on either side of the flag, and fusion counts as the
        // value of -style, not as a stray argument.
        QTest::newRow("Qt's options around --version")
            << QStringList { u"-style"_s, u"fusion"_s, u"--version"_s, u"--reverse"_s } << true;
        QTest::newRow("Qt's option with its value in one")
            << QStringList { u"--help"_s, u"-stylesheet=page.css"_s } << false;
        QTest::newRow("--verbose with --version")
            << QStringList { u"--verbose"_s, u"--version"_s } << true;
        // With both flags given in this order, the usage text is expected and not the version.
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
        // An exact comparison with nothing: even a harmless Qt warning on standard error fails the
        // row.
        QCOMPARE(result.err, QByteArray());
        if (version) {
            // The literals join at compile time, so the whole output must be product name, space,
            // version and one newline.
            QCOMPARE(result.out, QByteArray(QUENDREL_PRODUCT_NAME " " QUENDREL_VERSION "\n"));
            return;
        }
        QVERIFY2(result.out.startsWith("Usage: quendrel "), result.out.constData());
        for (const char *option : { "--help", "--version", "--verbose" })
            QVERIFY2(result.out.contains(option), option);
        QVERIFY(result.out.endsWith('\n'));
    }

    void unknownArgument_refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("named");

        QTest::newRow("unknown option")
            << QStringList { u"--unknown"_s } << QByteArray("unknown option \"--unknown\"");
        // The wording depends on the argument's form: without a leading dash it is called an
        // argument, not an option.
        QTest::newRow("file name")
            << QStringList { u"page.html"_s } << QByteArray("unknown argument \"page.html\"");
        // A valid flag does not hide a bad one after it, so the whole command line has to be
        // checked before anything is answered.
        QTest::newRow("unknown option beside --version")
            << QStringList { u"--version"_s, u"-x"_s } << QByteArray("unknown option \"-x\"");
        // Guards against prefix matching, which would take --helpme for --help.
        QTest::newRow("unknown option before --help") << QStringList { u"--helpme"_s, u"--help"_s }
                                                      << QByteArray("unknown option \"--helpme\"");
        // -platform is known to Qt but needs a value; as the last argument it has none and is
        // refused like an unknown option.
        QTest::newRow("Qt's option without its value")
            << QStringList { u"-platform"_s } << QByteArray("unknown option \"-platform\"");
        QTest::newRow("the first of two") << QStringList { u"--verbose"_s, u"a.html"_s, u"--b"_s }
                                          << QByteArray("unknown argument \"a.html\"");
    }

    // Said on one line of standard error, with exit status 2, before any window is tried.
    void unknownArgument_refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, named);

        const Result result = runWithoutDisplay(arguments);
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.code, 2);
        QCOMPARE(result.out, QByteArray());
        // For the -x row the line must begin with: quendrel: unknown option "-x".
        QVERIFY2(result.err.startsWith("quendrel: " + named), result.err.constData());
        QVERIFY2(result.err.contains("--help"), result.err.constData());
        // One newline in total, together with the check that it comes last, means exactly one
        // complete line.
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.err.endsWith('\n'));
    }

    void withoutDisplay_endsWithOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("no arguments") << QStringList {};
        // Accepted as an option, so the run gets as far as the display and ends with 1 rather than
        // 2.
        QTest::newRow("Qt's option") << QStringList { u"-style"_s, u"fusion"_s };
    }

    // No core dump and none of Qt's messages about its platform plugins: one line that says a
    // display is needed, and exit status 1.
    void withoutDisplay_endsWithOneLine()
    {
        QFETCH(QStringList, arguments);

        const Result result = runWithoutDisplay(arguments);
        // An abort inside Qt would be reported as CrashExit, so this is the check that rules out a
        // crash.
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.code, 1);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.startsWith("quendrel: "), result.err.constData());
        QVERIFY2(result.err.contains("display"), result.err.constData());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.err.endsWith('\n'));
    }

    // --verbose shows what Qt said before the same last line.
    void withoutDisplay_verboseShowsQtsMessages()
    {
        const Result result = runWithoutDisplay({ u"--verbose"_s });
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.code, 1);
        QVERIFY2(result.err.count('\n') > 1, result.err.constData());
        // Trimming drops the final newline; otherwise split would leave an empty last element
        // instead of the program's own line.
        const QList<QByteArray> lines = result.err.trimmed().split('\n');
        QVERIFY2(lines.constLast().startsWith("quendrel: "), result.err.constData());
        // The platform name set by runWithoutDisplay, expected back in the messages.
        QVERIFY2(result.err.contains("xcb"), result.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
