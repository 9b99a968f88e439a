// SPDX-License-Identifier: GPL-3.0-or-later
// `./build.sh package` as a distribution would run it: two clones of the last commit, in folders
// of different names and checked out at different times, give the same package byte for byte,
// and lintian finds the program hardened and stripped.
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Run = ToolRun;

Run run(const QString &program, const QStringList &arguments, const QString &folder = {},
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    // A build of the program from nothing takes a while on a small machine.
    if (!process.waitForFinished(50 * 60 * 1000)) {
        process.kill();
        process.waitForFinished();
        result.out = "timed out or failed to start: " + process.errorString().toUtf8();
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    return result;
}

QByteArray tail(const QByteArray &text)
{
    return text.right(4000);
}

} // namespace

class TestReproducible : public QObject
{
    Q_OBJECT

    QString m_clones[2];
    QString m_packages[2];
    // The clones stay for a look when anything failed.
    bool m_keepClones = true;

private Q_SLOTS:
    void initTestCase()
    {
        const QString source = QStringLiteral(QUENDREL_SOURCE_DIR);
        // A tree unpacked from an archive has no commit to clone; a checkout has, and git is
        // then needed (`./build.sh test` installs it).
        if (!QFileInfo::exists(source + u"/.git"_s))
            QSKIP("the source tree is no git checkout: there is no commit to clone");
        QVERIFY2(!QStandardPaths::findExecutable(u"git"_s).isEmpty(),
            "git is not installed: the checkout cannot be cloned");
        const Run head = run(u"git"_s, { u"-C"_s, source, u"rev-parse"_s, u"HEAD"_s });
        QVERIFY2(head.code == 0, head.out.constData());
        const QString revision = QString::fromUtf8(head.out).trimmed();

        // Two folders under the build tree, of names of different lengths. With ccache the clones
        // share compilations as any two clones do (CCACHE_BASEDIR): the second build then
        // compiles little, and what the comparison checks is that the compiler is given nothing
        // that depends on the place or the time, and all that comes after it (moc, rcc, the
        // linker, strip, CPack). CCACHE_DISABLE=1 compiles both from nothing.
        QString(&clones)[2] = m_clones;
        clones[0] = QStringLiteral(QUENDREL_BUILD_DIR "/reproducible/a");
        clones[1] = QStringLiteral(QUENDREL_BUILD_DIR "/reproducible/second-clone");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"SOURCE_DATE_EPOCH"_s);
        for (int i = 0; i < 2; ++i) {
            QDir(clones[i]).removeRecursively();
            const Run clone = run(
                u"git"_s, { u"clone"_s, u"--quiet"_s, u"--no-checkout"_s, source, clones[i] });
            QVERIFY2(clone.code == 0, clone.out.constData());
            const Run checkout = run(u"git"_s,
                { u"-C"_s, clones[i], u"checkout"_s, u"--quiet"_s, u"--detach"_s, revision });
            QVERIFY2(checkout.code == 0, checkout.out.constData());
            // The second clone's files a second younger than the first's at least.
            if (i == 0)
                QTest::qWait(1100);
        }
        for (int i = 0; i < 2; ++i) {
            const Run build
                = run(clones[i] + u"/build.sh"_s, { u"package"_s }, clones[i], environment);
            QVERIFY2(build.code == 0, tail(build.out).constData());
            const QDir output(clones[i] + u"/build-package/package"_s);
            const QStringList debs = output.entryList({ u"*.deb"_s }, QDir::Files);
            QCOMPARE(debs.size(), 1);
            m_packages[i] = output.filePath(debs.constFirst());
        }
        m_keepClones = false;
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            m_keepClones = true;
    }

    void cleanupTestCase()
    {
        if (m_keepClones)
            return;
        for (const QString &clone : m_clones)
            QDir(clone).removeRecursively();
    }

    void twoClones_giveTheSamePackage()
    {
        QFile first(m_packages[0]);
        QFile second(m_packages[1]);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QVERIFY(second.open(QIODevice::ReadOnly));
        const QByteArray one = first.readAll();
        const QByteArray other = second.readAll();
        if (one != other) {
            // Where they part, for whoever looks into it (diffoscope tells more).
            const Run listing = run(u"sh"_s,
                { u"-c"_s, u"cmp -l \"$0\" \"$1\" | head -5"_s, m_packages[0], m_packages[1] });
            QFAIL(qPrintable(u"%1 and %2 differ:\n"_s.arg(m_packages[0], m_packages[1])
                + QString::fromUtf8(listing.out)));
        }
        QVERIFY(!one.isEmpty());
    }

    // lintian shows every tag it knows, down to the informational ones: none may be about
    // hardening (relocations read-only and bound at once, fortified functions, stack
    // protection, position independence).
    void lintian_findsTheProgramHardened()
    {
        const Run lintian = run(u"lintian"_s,
            { u"--display-info"_s, u"--fail-on"_s, u"error,warning"_s, m_packages[0] });
        QVERIFY2(lintian.code == 0, lintian.out.constData());
        static const QRegularExpression hardening(u"hardening-|unstripped-binary"_s);
        QVERIFY2(
            !hardening.match(QString::fromUtf8(lintian.out)).hasMatch(), lintian.out.constData());
    }

    // The same, read from the program itself, as lintian's tags may change.
    void program_isHardenedAndStripped()
    {
        const QString unpacked = QFileInfo(m_packages[0]).absolutePath() + u"/unpacked"_s;
        QDir(unpacked).removeRecursively();
        const Run extract = run(u"dpkg-deb"_s, { u"--extract"_s, m_packages[0], unpacked });
        QVERIFY2(extract.code == 0, extract.out.constData());
        const QString program = unpacked + u"/usr/bin/quendrel"_s;

        const Run sections = run(u"readelf"_s, { u"--wide"_s, u"--sections"_s, program });
        QCOMPARE(sections.code, 0);
        QVERIFY2(!sections.out.contains(".symtab"), "symbols left in the program");
        QVERIFY2(!sections.out.contains(".debug_"), "debug information left in the program");

        const Run dynamic = run(u"readelf"_s, { u"--wide"_s, u"--dynamic"_s, program });
        QCOMPARE(dynamic.code, 0);
        QVERIFY2(dynamic.out.contains("BIND_NOW"), dynamic.out.constData());
        QVERIFY2(dynamic.out.contains("PIE"), dynamic.out.constData());
        const Run segments = run(u"readelf"_s, { u"--wide"_s, u"--segments"_s, program });
        QVERIFY2(segments.out.contains("GNU_RELRO"), segments.out.constData());

        const Run symbols = run(u"readelf"_s, { u"--wide"_s, u"--dyn-syms"_s, program });
        QCOMPARE(symbols.code, 0);
        QVERIFY2(symbols.out.contains("__stack_chk_fail"), "no stack protector");
        static const QRegularExpression fortified(u"__\\w+_chk\\b"_s);
        QVERIFY2(fortified.match(QString::fromUtf8(symbols.out)).hasMatch(), "nothing fortified");
    }
};

QTEST_GUILESS_MAIN(TestReproducible)
#include "tst_reproducible.moc"
