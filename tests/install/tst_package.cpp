// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package CPack makes of the install rules: its fields, its contents, and lintian's
// verdict.
#include "Identity.h"
#include "ToolRun.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Run = ToolRun;

Run run(const QString &program, const QStringList &arguments)
{
    return runTool(program, arguments, 240000);
}

const QString appId = QStringLiteral(QUENDREL_APP_ID);

} // namespace

// Qt Test calls initTestCase first and runs nothing else if it fails, so the package is built once
// and the tests after it only read m_package. They leave it unchanged and so do not depend on one
// another's order. A function with a _data partner runs once for each row.
class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_output;
    // Set only as the last step of initTestCase. The package lies in m_output and goes when that
    // temporary folder does.
    QString m_package;

    // Given one field name, dpkg-deb prints the bare value without the name before it. The exit
    // code is not looked at here, so callers judge the text alone.
    QString field(const QString &name) const
    {
        return QString::fromUtf8(run(u"dpkg-deb"_s, { u"--field"_s, m_package, name }).out)
            .trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_output.isValid());
        // -G and -B override the generator and the output folder of the configuration, so the
        // package lands in an empty folder and not in the build tree.
        const Run cpack = run(QStringLiteral(CPACK_COMMAND),
            { u"--config"_s, QStringLiteral(QUENDREL_BUILD_DIR "/CPackConfig.cmake"), u"-G"_s,
                u"DEB"_s, u"-B"_s, m_output.path() });
        QVERIFY2(cpack.code == 0, cpack.out.constData());
        const QStringList packages = QDir(m_output.path()).entryList({ u"*.deb"_s }, QDir::Files);
        // Must come before constFirst(), which needs a list that is not empty. It also fails if
        // CPack splits the install into several packages.
        QCOMPARE(packages.size(), 1);
        m_package = m_output.filePath(packages.constFirst());
    }

    void controlField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");

        QTest::newRow("name") << u"Package"_s << u"^quendrel$"_s;
        QTest::newRow("version from the project")
            << u"Version"_s << u"^"_s + QStringLiteral(QUENDREL_VERSION) + u"$"_s;
        QTest::newRow("section: a development tool") << u"Section"_s << u"^devel$"_s;
        QTest::newRow("maintainer") << u"Maintainer"_s << u"^[^<>]+ <[^@<>]+@[^@<>]+>$"_s;
        // The pattern is not anchored, so other packages may stand before, between and after these
        // two, but libc6 has to come first. Both need a minimum version: a bare libc6 does not
        // match.
        QTest::newRow("dependencies from the shared libraries")
            << u"Depends"_s << u"libc6 \\(>= [^)]+\\).*libqt6webenginecore6 \\(>= [^)]+\\)"_s;
        // A dot does not match a line break, so the explicit one demands a summary line and then
        // an indented line of longer text.
        QTest::newRow("description") << u"Description"_s << u"^designer for .*\\n .+"_s;
    }

    void controlField()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);

        const QString value = field(name);
        QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(),
            qPrintable(name + u": "_s + value));
    }

    // The icons and artwork are SVG, drawn by Qt's SVG plugins, which the shared-library scan
    // cannot see: the package depends on the one that holds them here (libqt6svg6 on Debian 12,
    // qt6-svg-plugins on Debian 13).
    void depends_onTheSvgPlugins()
    {
        const QString plugin
            = QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/imageformats/libqsvg.so"_s;
        const Run owner = run(u"dpkg-query"_s, { u"--search"_s, plugin });
        QVERIFY2(owner.code == 0, owner.out.constData());
        // The answer reads "package: path" or "package:architecture: path". Cutting at the first
        // colon serves both: "libqt6svg6:amd64: /usr/lib/..." gives "libqt6svg6".
        const QString holder = QString::fromUtf8(owner.out).section(u':', 0, 0);
        const QString depends = field(u"Depends"_s);
        // The name has to stand whole, as the first entry, after a comma or as an alternative
        // after a bar. "libqt6svg6-dev" does not count for "libqt6svg6", since a hyphen follows
        // the name.
        const QRegularExpression named(
            u"(^|, |\\| )"_s + QRegularExpression::escape(holder) + u"( |,|$)"_s);
        QVERIFY2(named.match(depends).hasMatch(), qPrintable(holder + u" in "_s + depends));
    }

    void contents_data()
    {
        QTest::addColumn<QString>("path");

        QTest::newRow("program") << u"./usr/bin/quendrel"_s;
        QTest::newRow("desktop entry") << u"./usr/share/applications/"_s + appId + u".desktop"_s;
        QTest::newRow("metainfo") << u"./usr/share/metainfo/"_s + appId + u".metainfo.xml"_s;
        QTest::newRow("icon") << u"./usr/share/icons/hicolor/48x48/apps/"_s + appId + u".png"_s;
        QTest::newRow("scalable icon")
            << u"./usr/share/icons/hicolor/scalable/apps/"_s + appId + u".svg"_s;
        QTest::newRow("manual page") << u"./usr/share/man/man1/quendrel.1.gz"_s;
        QTest::newRow("copyright") << u"./usr/share/doc/quendrel/copyright"_s;
        QTest::newRow("changelog") << u"./usr/share/doc/quendrel/changelog.gz"_s;
        QTest::newRow("manual") << u"./usr/share/doc/quendrel/manual.html"_s;
        QTest::newRow("largest icon")
            << u"./usr/share/icons/hicolor/256x256/apps/"_s + appId + u".png"_s;
    }

    // The mode, the owner and the path must match on one line of the listing. The modes -rw-r--r--
    // and -rwxr-xr-x both pass; a folder or a symbolic link fails on its first character.
    void contents()
    {
        QFETCH(QString, path);

        const Run listing = run(u"dpkg-deb"_s, { u"--contents"_s, m_package });
        QCOMPARE(listing.code, 0);
        // Files belong to root and are not writable by others.
        const QRegularExpression line(
            u"^-rw[-x]r-[-x]r-[-x] root/root .* "_s + QRegularExpression::escape(path) + u"$"_s,
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(QString::fromUtf8(listing.out)).hasMatch(), listing.out.constData());
    }

    void lintian_findsNoError()
    {
        const Run lintian = run(u"lintian"_s, { u"--fail-on"_s, u"error"_s, m_package });
        QVERIFY2(lintian.code == 0, lintian.out.constData());
        static const QRegularExpression error(u"^E: "_s, QRegularExpression::MultilineOption);
        QVERIFY2(!error.match(QString::fromUtf8(lintian.out)).hasMatch(), lintian.out.constData());
    }

    // The package overrides one tag at most: the failed AppStream validation, which AppStream
    // 1.0 reports for the missing home page alone (tst_install checks that). Any other override
    // would hide what lintian finds.
    void lintian_overridesOnlyTheAppStreamValidation()
    {
        // With --fail-on none, tags leave the exit code at zero, so a failure here means that
        // lintian itself did not run properly.
        const Run lintian = run(u"lintian"_s,
            { u"--show-overrides"_s, u"--display-info"_s, u"--fail-on"_s, u"none"_s, m_package });
        QVERIFY2(lintian.code == 0, lintian.out.constData());
        static const QRegularExpression overridden(
            u"^O: \\S+: (\\S+)"_s, QRegularExpression::MultilineOption);
        QStringList tags;
        for (const QRegularExpressionMatch &match :
            overridden.globalMatch(QString::fromUtf8(lintian.out)))
            tags << match.captured(1);
        // Drops every occurrence, so the tag may appear several times or not at all. Whatever is
        // left fails the test.
        tags.removeAll(u"appstream-metadata-validation-failed"_s);
        QVERIFY2(tags.isEmpty(), lintian.out.constData());
    }
};

// Guiless: the tests only start tools and read their output, so they need no display.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
