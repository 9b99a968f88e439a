// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` into a temporary prefix: the program, its desktop entry, icons, AppStream
// metainfo and manual page land where the desktop looks for them, name each other correctly and
// pass their validators.
#include "Identity.h"
#include "ToolRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

using Run = ToolRun;

Run run(const QString &program, const QStringList &arguments)
{
    return runTool(program, arguments, 120000);
}

const QString appId = QStringLiteral(QUENDREL_APP_ID);

// The keys of a desktop entry's main group (QSettings would read its ';' lists as comments).
QHash<QString, QString> readDesktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            inMainGroup = line == u"[Desktop Entry]"_s;
        else if (inMainGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

// What appstreamcli's YAML report (--format=yaml) says: a document for each file it validated,
// each with its list of issues.
struct AppStreamReport
{
    struct Issue
    {
        QString tag;
        QString severity;
    };
    int files = 0; // the documents, each ending with its "Passed:" line
    QList<Issue> issues;
};

AppStreamReport readAppStreamReport(const QString &yaml)
{
    AppStreamReport report;
    static const QRegularExpression tag(u"^- tag: *(\\S+)$"_s);
    static const QRegularExpression severity(u"^  severity: *(\\S+)$"_s);
    static const QRegularExpression passed(u"^Passed: *(yes|no)$"_s);
    for (const QString &line : yaml.split(u'\n')) {
        if (const QRegularExpressionMatch match = tag.match(line); match.hasMatch())
            report.issues.append({ match.captured(1), QString() });
        else if (const QRegularExpressionMatch match = severity.match(line);
                 match.hasMatch() && !report.issues.isEmpty())
            report.issues.last().severity = match.captured(1);
        else if (passed.match(line).hasMatch())
            ++report.files;
    }
    return report;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    QString desktopEntry() const
    {
        return installed(u"share/applications/"_s + appId + u".desktop"_s);
    }
    QString metainfo() const
    {
        return installed(u"share/metainfo/"_s + appId + u".metainfo.xml"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const Run install = run(QStringLiteral(CMAKE_COMMAND),
            { u"--install"_s, QStringLiteral(QUENDREL_BUILD_DIR), u"--prefix"_s, m_prefix.path() });
        QVERIFY2(install.code == 0, install.out.constData());
    }

    void installedFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("iconSize");

        QTest::newRow("program") << u"bin/quendrel"_s << 0;
        QTest::newRow("desktop entry") << u"share/applications/"_s + appId + u".desktop"_s << 0;
        QTest::newRow("metainfo") << u"share/metainfo/"_s + appId + u".metainfo.xml"_s << 0;
        for (int size : { 16, 32, 48, 64, 128, 256 }) {
            const QString folder = u"%1x%1"_s.arg(size);
            QTest::addRow("icon %s", qPrintable(folder))
                << u"share/icons/hicolor/%1/apps/%2.png"_s.arg(folder, appId) << size;
        }
        QTest::newRow("scalable icon")
            << u"share/icons/hicolor/scalable/apps/"_s + appId + u".svg"_s << 0;
        QTest::newRow("manual page") << u"share/man/man1/quendrel.1.gz"_s << 0;
        QTest::newRow("copyright") << u"share/doc/quendrel/copyright"_s << 0;
        QTest::newRow("changelog") << u"share/doc/quendrel/changelog.gz"_s << 0;
        QTest::newRow("manual") << u"share/doc/quendrel/manual.html"_s << 0;
    }

    void installedFile()
    {
        QFETCH(QString, path);
        QFETCH(int, iconSize);

        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile(), qPrintable(path));
        QVERIFY(file.size() > 0);
        if (path.startsWith(u"bin/"_s))
            QVERIFY(file.isExecutable());
        if (iconSize) {
            // The theme picks icons by their folder: the picture must be the size it claims.
            const QImage icon(file.filePath());
            QVERIFY(!icon.isNull());
            QCOMPARE(icon.size(), QSize(iconSize, iconSize));
        }
    }

    void scalableIcon_isSvg()
    {
        QFile file(installed(u"share/icons/hicolor/scalable/apps/"_s + appId + u".svg"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), u"svg"_s);
        QCOMPARE(xml.attributes().value(u"viewBox"_s), u"0 0 64 64"_s);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }

    // Drawn for its size on the pixel grid rather than scaled down: every pixel fully opaque or
    // fully clear, and few colours, none of them the blend of two neighbours that scaling makes.
    void smallestIcon_isCrisp()
    {
        const QImage icon
            = QImage(installed(u"share/icons/hicolor/16x16/apps/"_s + appId + u".png"_s))
                  .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(16, 16));
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb pixel = icon.pixel(x, y);
                QVERIFY2(qAlpha(pixel) == 0 || qAlpha(pixel) == 255,
                    qPrintable(u"pixel %1,%2 half clear"_s.arg(x).arg(y)));
                if (qAlpha(pixel) == 255)
                    colours.insert(pixel);
            }
        }
        QVERIFY2(colours.size() <= 24, qPrintable(QString::number(colours.size())));
    }

    // `cmake --install` strips the program as a package would.
    void program_isStripped()
    {
        const Run sections
            = run(u"readelf"_s, { u"--wide"_s, u"--sections"_s, installed(u"bin/quendrel"_s) });
        QCOMPARE(sections.code, 0);
        QVERIFY2(!sections.out.contains(".symtab"), "symbols left in the program");
        QVERIFY2(!sections.out.contains(".debug_"), "debug information left in the program");
    }

    void validators_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        // Whether the tool reports in appstreamcli's YAML, else in lines of text.
        QTest::addColumn<bool>("appstreamReport");

        QTest::newRow("desktop-file-validate")
            << u"desktop-file-validate"_s << QStringList { desktopEntry() } << false;
        // AppStream 0.16 (Debian 12) and 1.0 (Debian 13) word their text reports differently;
        // their YAML reports are alike.
        QTest::newRow("appstreamcli validate")
            << u"appstreamcli"_s
            << QStringList { u"validate"_s, u"--no-net"_s, u"--pedantic"_s, u"--format=yaml"_s,
                   metainfo() }
            << true;
        // The installed tree as a whole: metainfo, desktop entry and icons found together.
        QTest::newRow("appstreamcli validate-tree")
            << u"appstreamcli"_s
            << QStringList { u"validate-tree"_s, u"--no-net"_s, u"--pedantic"_s, u"--format=yaml"_s,
                   m_prefix.path() }
            << true;
    }

    // No errors, no warnings, not even pedantic hints.
    void validators()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(bool, appstreamReport);

        const Run result = run(tool, arguments);
        const QString out = QString::fromUtf8(result.out);
        if (!appstreamReport) {
            QVERIFY2(result.code == 0, result.out.constData());
            static const QRegularExpression finding(u"^\\s*[EWIP]: |error|warning|hint"_s,
                QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
            QVERIFY2(!finding.match(out).hasMatch(), result.out.constData());
            return;
        }

        const AppStreamReport report = readAppStreamReport(out);
        // Nothing at all when nothing was found; a report read wrongly would find nothing to
        // complain of.
        QVERIFY2(out.trimmed().isEmpty() || report.files > 0, result.out.constData());
        // AppStream 1.0 (Debian 13) warns of a metainfo without a home page, which 0.16 takes
        // without a word: the program has no web page to point at truthfully, so that warning
        // alone is let through. Any other finding, pedantic ones too, fails.
        const auto letThrough = [](const AppStreamReport::Issue &issue) {
            return issue.tag == u"url-homepage-missing"_s && issue.severity == u"warning"_s;
        };
        QStringList others;
        for (const AppStreamReport::Issue &issue : report.issues) {
            if (!letThrough(issue))
                others << issue.severity + u": "_s + issue.tag;
        }
        QVERIFY2(others.isEmpty(), qPrintable(others.join(u", "_s) + u"\n"_s + out));
        // It fails the validation, and that alone may.
        QVERIFY2(result.code == 0 || !report.issues.isEmpty(), result.out.constData());
    }

    // The menu starts the installed command and finds the installed icon.
    void desktopEntry_namesInstalledFiles()
    {
        const QHash<QString, QString> entry = readDesktopEntry(desktopEntry());
        QCOMPARE(entry.value(u"Type"_s), u"Application"_s);
        const QString exec = entry.value(u"Exec"_s);
        QVERIFY(!exec.isEmpty());
        QVERIFY2(QFileInfo(installed(u"bin/"_s + exec.section(u' ', 0, 0))).isExecutable(),
            qPrintable(exec));
        QCOMPARE(entry.value(u"Name"_s), QStringLiteral(QUENDREL_PRODUCT_NAME));
        const QString icon = entry.value(u"Icon"_s);
        QCOMPARE(icon, appId);
        for (const auto &file : { u"48x48/apps/%1.png"_s, u"scalable/apps/%1.svg"_s })
            QVERIFY(QFileInfo::exists(installed(u"share/icons/hicolor/"_s + file.arg(icon))));
        QVERIFY(entry.value(u"Categories"_s).split(u';').contains(u"WebDevelopment"_s));
    }

    // The metainfo's id, launchable and binary point at installed files; its name and maker are
    // the program's; its newest release is this version; its licence is the program's. It names
    // no web address, as the program has none to point at.
    void metainfo_namesInstalledFiles()
    {
        QFile file(metainfo());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString id, shownName, developer, launchable, binary, newestRelease, license;
        QStringList addresses;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto name = xml.name();
            if (name == u"id"_s)
                id = xml.readElementText();
            else if (name == u"name"_s && shownName.isEmpty())
                shownName = xml.readElementText();
            else if (name == u"developer_name"_s)
                developer = xml.readElementText();
            else if (name == u"developer"_s) { // AppStream 1.0's form, the name inside
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"name"_s)
                        developer = xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
            } else if (name == u"launchable"_s)
                launchable = xml.readElementText();
            else if (name == u"binary"_s)
                binary = xml.readElementText();
            else if (name == u"image"_s || name == u"url"_s)
                addresses << xml.readElementText();
            else if (name == u"project_license"_s)
                license = xml.readElementText();
            else if (name == u"release"_s && newestRelease.isEmpty())
                newestRelease = xml.attributes().value(u"version"_s).toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

        QCOMPARE(id, appId);
        QCOMPARE(shownName, QStringLiteral(QUENDREL_PRODUCT_NAME));
        QCOMPARE(developer, QStringLiteral(QUENDREL_MAKER));
        QVERIFY(QFileInfo::exists(installed(u"share/applications/"_s + launchable)));
        QVERIFY(QFileInfo(installed(u"bin/"_s + binary)).isExecutable());
        QCOMPARE(newestRelease, QStringLiteral(QUENDREL_VERSION));
        QCOMPARE(license, u"GPL-3.0-or-later"_s);
        QVERIFY2(addresses.isEmpty(), qPrintable(addresses.join(u' ')));
    }

    // The package's copyright file is machine-readable (DEP-5): it names the program and its
    // maker as the program does, its licence, and the terms of the libraries it links.
    void copyright_isMachineReadable()
    {
        QFile file(installed(u"share/doc/quendrel/copyright"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(text.contains("\nUpstream-Name: " QUENDREL_PRODUCT_NAME "\n"));
        QVERIFY(text.contains("\nUpstream-Contact: " QUENDREL_MAKER " <" QUENDREL_CONTACT ">\n"));
        QVERIFY(text.contains("\n\nFiles: *\nCopyright: "));
        QVERIFY(text.contains("\nLicense: GPL-3.0-or-later\n"));
        QVERIFY(text.contains("/usr/share/common-licenses/GPL-3"));
        for (const char *library : { "QScintilla", "GPL-3", "Qt WebEngine", "LGPL-3" })
            QVERIFY2(text.contains(library), library);
        QVERIFY2(!text.contains("@QUENDREL"), text.constData());
        QVERIFY2(!text.contains("All rights reserved"), text.constData());

        // The licence's full text stands in the source tree.
        QFile license(QStringLiteral(QUENDREL_SOURCE_DIR "/LICENSE"));
        QVERIFY(license.open(QIODevice::ReadOnly));
        QVERIFY(license.readAll().contains(
            "GNU GENERAL PUBLIC LICENSE\n                       Version 3"));
    }

    // The HTML manual installed is the one the program shows, and names the manual page's reader
    // the way there.
    void manual_installedAndPointedTo()
    {
        QFile manual(installed(u"share/doc/quendrel/manual.html"_s));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        QFile source(QStringLiteral(QUENDREL_SOURCE_DIR "/resources/manual/manual.html"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(manual.readAll(), source.readAll());
        const Run page = run(u"gzip"_s, { u"-dc"_s, installed(u"share/man/man1/quendrel.1.gz"_s) });
        QCOMPARE(page.code, 0);
        QVERIFY2(page.out.contains("/usr/share/doc/quendrel/manual.html"), page.out.constData());
        QVERIFY2(page.out.contains("Help"), page.out.constData());
    }

    // The manual page documents every option the program's --help lists.
    void manualPage_coversHelp()
    {
        const Run page = run(u"gzip"_s, { u"-dc"_s, installed(u"share/man/man1/quendrel.1.gz"_s) });
        QCOMPARE(page.code, 0);
        QVERIFY(page.out.startsWith(".TH QUENDREL 1 "));
        QVERIFY(page.out.contains(QUENDREL_PRODUCT_NAME " " QUENDREL_VERSION));

        const Run help = run(installed(u"bin/quendrel"_s), { u"--help"_s });
        QCOMPARE(help.code, 0);
        static const QRegularExpression option(u"--[a-z]+"_s);
        int options = 0;
        for (const auto &match : option.globalMatch(QString::fromUtf8(help.out))) {
            const QString troff = match.captured().replace(u"-"_s, u"\\-"_s);
            QVERIFY2(page.out.contains(troff.toUtf8()), qPrintable(match.captured()));
            ++options;
        }
        QVERIFY(options >= 3);
    }

    // Last, as it takes the installation away: the README's way to uninstall, with the list
    // cmake --install wrote, removes every file it installed.
    void uninstall_removesEveryInstalledFile()
    {
        QFile manifest(QStringLiteral(QUENDREL_BUILD_DIR "/install_manifest.txt"));
        QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList files
            = QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(files.size() >= 10);
        for (const QString &file : files) {
            QVERIFY2(file.startsWith(m_prefix.path() + u'/'), qPrintable(file));
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        }

        const Run uninstall
            = run(u"sh"_s, { u"-c"_s, u"xargs -d '\\n' rm -f -- < \"$0\""_s, manifest.fileName() });
        QVERIFY2(uninstall.code == 0, uninstall.out.constData());
        for (const QString &file : files)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
