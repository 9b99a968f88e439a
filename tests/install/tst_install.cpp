// `cmake --install` into a temporary prefix: the program, its desktop entry, icons, AppStream
// metainfo and manual page land where the desktop looks for them, name each other correctly and
// pass their validators.
#include "Identity.h"
#include "ToolRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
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
        for (int size : { 16, 32, 48, 64 }) {
            const QString folder = u"%1x%1"_s.arg(size);
            QTest::addRow("icon %s", qPrintable(folder))
                << u"share/icons/hicolor/%1/apps/%2.png"_s.arg(folder, appId) << size;
        }
        QTest::newRow("scalable icon")
            << u"share/icons/hicolor/scalable/apps/"_s + appId + u".svg"_s << 0;
        QTest::newRow("manual page") << u"share/man/man1/quendrel.1.gz"_s << 0;
        QTest::newRow("copyright") << u"share/doc/quendrel/copyright"_s << 0;
        QTest::newRow("changelog") << u"share/doc/quendrel/changelog.gz"_s << 0;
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

    void validators_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("desktop-file-validate")
            << u"desktop-file-validate"_s << QStringList { desktopEntry() };
        QTest::newRow("appstreamcli validate")
            << u"appstreamcli"_s
            << QStringList { u"validate"_s, u"--no-net"_s, u"--pedantic"_s, metainfo() };
        // The installed tree as a whole: metainfo, desktop entry and icons found together.
        QTest::newRow("appstreamcli validate-tree")
            << u"appstreamcli"_s
            << QStringList { u"validate-tree"_s, u"--no-net"_s, u"--pedantic"_s, m_prefix.path() };
    }

    // No errors, no warnings, not even pedantic hints.
    void validators()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);

        const Run result = run(tool, arguments);
        QVERIFY2(result.code == 0, result.out.constData());
        static const QRegularExpression finding(u"^\\s*[EWIP]: |error|warning|hint"_s,
            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!finding.match(QString::fromUtf8(result.out)).hasMatch(), result.out.constData());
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
    // the program's; its newest release is this version; each screenshot is one of the pictures
    // kept in docs/.
    void metainfo_namesInstalledFiles()
    {
        QFile file(metainfo());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString id, shownName, developer, launchable, binary, newestRelease;
        QStringList screenshots;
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
            else if (name == u"image"_s)
                screenshots << xml.readElementText();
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
        QVERIFY(!screenshots.isEmpty());
        for (const QString &url : std::as_const(screenshots)) {
            QVERIFY2(url.startsWith(u"https://"_s), qPrintable(url));
            const QString picture
                = QStringLiteral(QUENDREL_SOURCE_DIR "/docs/") + url.section(u'/', -1);
            QVERIFY2(QFileInfo::exists(picture), qPrintable(url));
        }
    }

    // The package's copyright file names the program and its maker as the program does.
    void copyright_namesTheMaker()
    {
        QFile file(installed(u"share/doc/quendrel/copyright"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("\nUpstream-Name: " QUENDREL_PRODUCT_NAME "\n"));
        QVERIFY(text.contains("\nUpstream-Contact: " QUENDREL_MAKER " <" QUENDREL_CONTACT ">\n"));
        QVERIFY2(!text.contains("@QUENDREL"), text.constData());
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
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
