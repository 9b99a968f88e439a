// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorInput.h"
#include "LineText.h"
#include "PreviewBrowser.h"
#include "PreviewTransition.h"
#include "ScrollbarCssStyles.h"
#include "SmallFileSystem.h"
#include "StyleDocument.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class RecordingBrowser final : public PreviewBrowser
{
public:
    void navigate(const QString &filePath) override { navigations.append(filePath); }
    QStringList navigations;
};

// A browser that can change the document it shows in place, when it is ready to.
class InPlaceBrowser final : public PreviewBrowser
{
public:
    void navigate(const QString &filePath) override { navigations.append(filePath); }
    bool updateInPlace(const QString &filePath, const PreviewUpdate &update) override
    {
        if (!ready)
            return false;
        updates.append({ filePath, update });
        return true;
    }
    QStringList navigations;
    QList<std::pair<QString, PreviewUpdate>> updates;
    bool ready = true;
};

const QString sampleContent
    = u"Test Line 1<br><br><br><b>Test line 2</b><br><br>Test Line 3<br><br><h1>Test Line "
      u"4</h1><br><br><b>Test line 5</b><br><br><br><h2>Test Line 6</h2><br>\r\n"
      u"<br><br><br><br><br><br><br><br><br><br><br><br><br><br><br>\r\n"_s;

// Sets environment variables for as long as it lives; an empty value unsets one.
class Environment
{
    Q_DISABLE_COPY_MOVE(Environment)

public:
    Environment(std::initializer_list<std::pair<const char *, QByteArray>> values)
    {
        for (const auto &[name, value] : values) {
            m_saved.append({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ~Environment()
    {
        for (const Saved &saved : std::as_const(m_saved)) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

bool isRoot()
{
    return ::geteuid() == 0;
}

// A folder the program may not write its preview beside: another user's (for root), or one
// the user may not add files to.
bool makeForeignFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(path) || ::chmod(name.constData(), isRoot() ? 0777 : 0555) != 0)
        return false;
    return !isRoot() || ::chown(name.constData(), 65534, 65534) == 0;
}

struct FileMode
{
    mode_t permissions = 0;
    uid_t owner = 0;
};
std::optional<FileMode> modeOf(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileMode { status.st_mode & 07777, status.st_uid };
}

const QRegularExpression privateName(u"^f_temp-[A-Za-z0-9]{6}\\.tmp$"_s);

} // namespace

class TestStyleDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void slots_startWithTheirInitialTexts();
    void slotLines_followTheText_data();
    void slotLines_followTheText();
    void changeRule_rebuildsOnlyOnRealChanges();
    void memo2Changes_rebuildNothing();
    void rebuild_joinsSlotsWithoutBreaks();
    void buildStartPreview_usesSampleBody();
    void applyPreviewColors_mirrorsSquaresAndSetsBody();
    void burstOfChanges_writesOnceWithLastBytes();
    void noChange_writesNothing();
    void unwritableProgramFolder_fallsBackToPrivateFile();
    void systemOrForeignFolder_neverTakesThePreview_data();
    void systemOrForeignFolder_neverTakesThePreview();
    void privateFile_isTheUsersAloneAndNewForEachDocument_data();
    void privateFile_isTheUsersAloneAndNewForEachDocument();
    void plantedFileAtTheOldSharedPlace_isNeverShown_data();
    void plantedFileAtTheOldSharedPlace_isNeverShown();
    void nowhereToWrite_showsNothingAndSaysSoOnce();
    void twoDesigners_neverShareAFile();
    void previewOnFullDisk_keepsLastPreviewWhole();
    void previewOntoNamedPipe_fallsBackWithoutBlocking();
    void styleChange_writesOnceAndUpdatesInPlace();
    void inPlaceRefused_navigates();
    void draft_writesAndShowsNothing();
    void transient_showsInPlaceUntilCommittedAgain();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<StyleDocument> m_document;
    RecordingBrowser m_browser;
};

void TestStyleDocument::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The private preview files go to the cache folder unless a case says otherwise.
    qunsetenv("XDG_RUNTIME_DIR");
}

void TestStyleDocument::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_document = std::make_unique<StyleDocument>(m_folder->path());
    m_browser.navigations.clear();
    m_document->setPreviewBrowser(&m_browser);
}

void TestStyleDocument::cleanup()
{
    m_document.reset();
    m_folder.reset();
}

void TestStyleDocument::slots_startWithTheirInitialTexts()
{
    QCOMPARE(m_document->head().text(), u"<head></head>\r\n"_s);
    QCOMPARE(m_document->body().text(), u"<body bgcolor=white text=black>\r\n\r\n"_s);
    QCOMPARE(m_document->sampleContent().text(), sampleContent);
    QVERIFY(m_document->effectBodyAttribute().text().isEmpty());
    QVERIFY(m_document->previewPage().text().isEmpty());
    QCOMPARE(m_document->previewPath(), QDir(m_folder->path()).filePath(u"f_temp.tmp"_s));
    QVERIFY(!m_document->hasPendingPreview());
}

void TestStyleDocument::slotLines_followTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF lines") << u"a\r\nb\r\n"_s << QStringList { u"a"_s, u"b"_s };
    QTest::newRow("no final break") << u"a\r\nb"_s << QStringList { u"a"_s, u"b"_s };
    QTest::newRow("LF and lone CR") << u"a\nb\rc"_s << QStringList { u"a"_s, u"b"_s, u"c"_s };
    QTest::newRow("empty lines kept")
        << u"\r\nx\r\n\r\n"_s << QStringList { QString(), u"x"_s, QString() };
    QTest::newRow("empty text") << QString() << QStringList();
}

void TestStyleDocument::slotLines_followTheText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    m_document->effectBodyAttribute().setText(text);
    QCOMPARE(m_document->effectBodyAttribute().lines(), lines);
}

void TestStyleDocument::changeRule_rebuildsOnlyOnRealChanges()
{
    const int before = m_document->rebuildCount();

    m_document->effectBodyAttribute().setText(QString());
    m_document->effectBodyAttribute().clear();
    m_document->head().setText(m_document->head().text());
    QCOMPARE(m_document->rebuildCount(), before);

    // A seven-line head from a non-empty head: one rebuild for the clear, one per line.
    ScrollbarCssStyles::writeStandard3DHead(*m_document, u"808080"_s);
    QCOMPARE(m_document->rebuildCount(), before + 8);

    m_document->body().addLine(u"x"_s);
    m_document->sampleContent().addLine(u"y"_s);
    m_document->effectBodyAttribute().setText(u" onload=\"fader()\""_s);
    QCOMPARE(m_document->rebuildCount(), before + 11);
}

void TestStyleDocument::memo2Changes_rebuildNothing()
{
    const int before = m_document->rebuildCount();
    m_document->previewPage().setText(u"anything"_s);
    QCOMPARE(m_document->rebuildCount(), before);
    QVERIFY(!m_document->hasPendingPreview());
}

void TestStyleDocument::rebuild_joinsSlotsWithoutBreaks()
{
    m_document->head().setText(u"<head>H</head>"_s);
    m_document->body().setText(u"<body>B"_s);
    QCOMPARE(m_document->previewPage().text(), u"<html><head>H</head><body>B</body></html>"_s);

    m_document->flushPreview();
    QCOMPARE(readAll(m_document->previewPath()), "<html><head>H</head><body>B</body></html>"_ba);
}

void TestStyleDocument::buildStartPreview_usesSampleBody()
{
    m_document->body().setText(u"<body onload=\"fader()\">"_s);
    m_document->buildStartPreview();
    QCOMPARE(m_document->previewPage().text(),
        u"<html><head></head>\r\n<body bgcolor=white text=black>"_s + sampleContent
            + u"</body></html>"_s);
}

void TestStyleDocument::applyPreviewColors_mirrorsSquaresAndSetsBody()
{
    ColorValueInput background(clBlack);
    ColorValueInput text(clWhite);
    background.setSquareColor(clRed);
    text.setSquareColor(clRed);

    m_document->applyPreviewColors(background, text);

    QCOMPARE(background.squareColor(), clBlack);
    QCOMPARE(text.squareColor(), clWhite);
    QCOMPARE(m_document->body().text(), u"<body bgcolor=000000 text=FFFFFF>"_s + sampleContent);
    // The converter last held the text colour.
    QCOMPARE(m_document->converter().htmlText(), u"FFFFFF"_s);
}

void TestStyleDocument::burstOfChanges_writesOnceWithLastBytes()
{
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);
    ColorValueInput overall(clGray);

    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    QVERIFY(m_document->hasPendingPreview());
    QCOMPARE(written.count(), 0);

    QCoreApplication::sendPostedEvents();

    QCOMPARE(written.count(), 1);
    QCOMPARE(m_browser.navigations, QStringList { m_document->previewPath() });
    const QByteArray expected = "<html><head>\r\n   <style>\r\n       BODY {\r\n"
                                "              scrollbar-base-color:808080;\r\n"
                                "            }\r\n    </style>\r\n</head>\r\n"
                                "<body bgcolor=white text=black>\r\n\r\n</body></html>";
    QCOMPARE(written.first().at(1).toByteArray(), expected);
    QCOMPARE(readAll(m_document->previewPath()), expected);
    QCOMPARE(LineText::toLocal8Bit(m_document->previewPage().text()), expected);

    // A second burst is a second write.
    overall.setColorValue(clRed);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    m_document->flushPreview();
    m_document->flushPreview();
    QCOMPARE(written.count(), 2);
    QCOMPARE(m_browser.navigations.size(), 2);
    QVERIFY(readAll(m_document->previewPath()).contains("scrollbar-base-color:FF0000;"));
}

void TestStyleDocument::noChange_writesNothing()
{
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);
    m_document->effectBodyAttribute().clear();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(written.count(), 0);
    QVERIFY(m_browser.navigations.isEmpty());
    QVERIFY(!QFile::exists(m_document->previewPath()));
}

void TestStyleDocument::unwritableProgramFolder_fallsBackToPrivateFile()
{
    // A directory standing where the file belongs refuses the write, even for root.
    QVERIFY(QDir(m_folder->path()).mkdir(u"f_temp.tmp"_s));
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);

    m_document->head().setText(u"<head>fresh</head>"_s);
    m_document->flushPreview();

    const QString fallback = m_document->lastWrittenPath();
    QCOMPARE(QFileInfo(fallback).absolutePath(),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QVERIFY2(privateName.match(QFileInfo(fallback).fileName()).hasMatch(), qPrintable(fallback));
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.first().at(0).toString(), fallback);
    QCOMPARE(m_browser.navigations, QStringList { fallback });
    QCOMPARE(readAll(fallback), LineText::toLocal8Bit(m_document->previewPage().text()));
    QVERIFY(readAll(fallback).contains("<head>fresh</head>"));
    QCOMPARE(modeOf(fallback)->permissions, mode_t(0600));

    // The private file goes with its document.
    m_document.reset();
    QVERIFY(!QFileInfo::exists(fallback));
}

void TestStyleDocument::systemOrForeignFolder_neverTakesThePreview_data()
{
    // The program's folder, or a link to it to be made in the test's folder.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("/usr/bin") << u"/usr/bin"_s << false;
    QTest::newRow("/usr/local/bin") << u"/usr/local/bin"_s << false;
    QTest::newRow("/usr/lib") << u"/usr/lib"_s << false;
    QTest::newRow("/opt") << u"/opt"_s << false;
    QTest::newRow("a link to /usr/bin") << u"/usr/bin"_s << true;
    QTest::newRow("another user's folder") << QString() << false;
}

void TestStyleDocument::systemOrForeignFolder_neverTakesThePreview()
{
    QFETCH(QString, folder);
    QFETCH(bool, throughLink);
    if (folder.isEmpty()) {
        folder = m_folder->filePath(u"foreign"_s);
        QVERIFY(makeForeignFolder(folder));
    }
    if (!QFileInfo(folder).isDir())
        QSKIP(qPrintable(u"There is no %1 here"_s.arg(folder)));
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    QString programFolder = folder;
    if (throughLink) {
        programFolder = m_folder->filePath(u"bin"_s);
        QVERIFY(QFile::link(folder, programFolder));
    }
    const QString besideProgram = QDir(canonical).filePath(u"f_temp.tmp"_s);
    const bool wasThere = QFileInfo::exists(besideProgram);

    // Decided before anything is written: root may write these folders, yet never does.
    StyleDocument document(programFolder);
    document.setPreviewBrowser(&m_browser);
    const QString path = document.previewPath();
    QVERIFY2(!path.startsWith(canonical + u'/') && !path.startsWith(programFolder + u'/'),
        qPrintable(path));

    document.head().setText(u"<head>fresh</head>"_s);
    document.flushPreview();
    QCOMPARE(document.lastWrittenPath(), path);
    QVERIFY(readAll(path).contains("<head>fresh</head>"));
    QCOMPARE(m_browser.navigations, QStringList { path });
    QCOMPARE(QFileInfo::exists(besideProgram), wasThere);
}

void TestStyleDocument::privateFile_isTheUsersAloneAndNewForEachDocument_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("the cache folder") << u"cache"_s;
    QTest::newRow("the runtime folder") << u"runtime"_s;
    QTest::newRow("the temporary folder, when there is no cache folder") << u"temporary"_s;
}

void TestStyleDocument::privateFile_isTheUsersAloneAndNewForEachDocument()
{
    QFETCH(QString, place);
    const QString programFolder = m_folder->filePath(u"program"_s);
    QVERIFY(makeForeignFolder(programFolder));
    const QString runtime = m_folder->filePath(u"runtime"_s);
    const QString temporary = m_folder->filePath(u"temporary"_s);
    const QString notAFolder = m_folder->filePath(u"home"_s);
    QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(temporary));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(writeBytes(notAFolder, "a file where the home folder should be"));
    const Environment environment {
        { "XDG_RUNTIME_DIR", place == u"runtime"_s ? QFile::encodeName(runtime) : QByteArray() },
        { "TMPDIR", QFile::encodeName(temporary) },
        { "HOME", place == u"temporary"_s ? QFile::encodeName(notAFolder) : qgetenv("HOME") },
    };
    const QString expectedFolder = place == u"runtime"_s ? runtime
        : place == u"temporary"_s                        ? temporary
                                  : QStandardPaths::writableLocation(QStandardPaths::CacheLocation);

    auto first = std::make_unique<StyleDocument>(programFolder);
    auto second = std::make_unique<StyleDocument>(programFolder);
    const QString firstPath = first->previewPath();
    const QString secondPath = second->previewPath();
    QVERIFY2(firstPath != secondPath, qPrintable(firstPath));
    for (StyleDocument *document : { first.get(), second.get() }) {
        const QString path = document->previewPath();
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(expectedFolder).absolutePath());
        QVERIFY2(privateName.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        document->head().setText(u"<head>"_s + path + u"</head>"_s);
        document->flushPreview();
        QCOMPARE(document->lastWrittenPath(), path);
        QVERIFY(readAll(path).contains(QFile::encodeName(path)));
        // Written anew on every change, and still the user's alone.
        const std::optional<FileMode> mode = modeOf(path);
        QVERIFY(mode);
        QCOMPARE(mode->permissions, mode_t(0600));
        QCOMPARE(mode->owner, ::geteuid());
    }

    first.reset();
    QVERIFY(!QFileInfo::exists(firstPath));
    QVERIFY(QFileInfo::exists(secondPath));
    second.reset();
    QVERIFY(!QFileInfo::exists(secondPath));
}

void TestStyleDocument::plantedFileAtTheOldSharedPlace_isNeverShown_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a link to another file") << u"link"_s;
    QTest::newRow("a file of another user") << u"foreign"_s;
    QTest::newRow("a file this program did not write") << u"file"_s;
}

void TestStyleDocument::plantedFileAtTheOldSharedPlace_isNeverShown()
{
    QFETCH(QString, planted);
    if (planted == u"foreign"_s && !isRoot())
        QSKIP("Only root can leave a file of another user here");

    // The program's folder refuses the file, and there is no cache folder: what is left is the
    // temporary folder every user shares.
    QVERIFY(QDir(m_folder->path()).mkdir(u"f_temp.tmp"_s));
    const QString shared = m_folder->filePath(u"shared"_s);
    const QString notAFolder = m_folder->filePath(u"home"_s);
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(writeBytes(notAFolder, "a file where the home folder should be"));
    const Environment environment {
        { "XDG_RUNTIME_DIR", QByteArray() },
        { "TMPDIR", QFile::encodeName(shared) },
        { "HOME", QFile::encodeName(notAFolder) },
    };

    const QString oldPlace = QDir(shared).filePath(u"f_temp.tmp"_s);
    const QString victim = m_folder->filePath(u"victim.html"_s);
    const QByteArray plantedBytes = "<p>planted</p>";
    if (planted == u"link"_s) {
        QVERIFY(writeBytes(victim, plantedBytes));
        QVERIFY(QFile::link(victim, oldPlace));
    } else {
        QVERIFY(writeBytes(oldPlace, plantedBytes));
        QVERIFY(QFile::setPermissions(oldPlace,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                | QFile::ReadOther | QFile::WriteOther));
        if (planted == u"foreign"_s)
            QCOMPARE(::chown(QFile::encodeName(oldPlace).constData(), 65534, 65534), 0);
    }

    m_document->head().setText(u"<head>fresh</head>"_s);
    m_document->flushPreview();

    QVERIFY(!m_browser.navigations.contains(oldPlace));
    const QString written = m_document->lastWrittenPath();
    QCOMPARE(QFileInfo(written).absolutePath(), QDir(shared).absolutePath());
    QVERIFY(written != oldPlace);
    QCOMPARE(m_browser.navigations, QStringList { written });
    QVERIFY(readAll(written).contains("<head>fresh</head>"));
    // What was planted is as it was.
    if (planted == u"link"_s) {
        QCOMPARE(QFileInfo(oldPlace).symLinkTarget(), victim);
        QCOMPARE(readAll(victim), plantedBytes);
    } else {
        QCOMPARE(readAll(oldPlace), plantedBytes);
    }
}

void TestStyleDocument::nowhereToWrite_showsNothingAndSaysSoOnce()
{
    // The program's folder refuses the file, and no folder takes a private one.
    QVERIFY(QDir(m_folder->path()).mkdir(u"f_temp.tmp"_s));
    const QString notAFolder = m_folder->filePath(u"home"_s);
    QVERIFY(writeBytes(notAFolder, "a file where the folders should be"));
    const QByteArray nowhere = QFile::encodeName(notAFolder + u"/tmp"_s);
    const Environment environment {
        { "XDG_RUNTIME_DIR", QByteArray() },
        { "TMPDIR", nowhere },
        { "HOME", QFile::encodeName(notAFolder) },
    };
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);
    QSignalSpy navigated(m_document.get(), &StyleDocument::previewNavigated);

    const QRegularExpression warning(u"preview could not be written"_s);
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(u"preview could not be written.*the preview shows nothing"_s));
    m_document->head().setText(u"<head>fresh</head>"_s);
    m_document->flushPreview();
    QTest::failOnWarning(warning);
    m_document->head().setText(u"<head>fresher</head>"_s);
    m_document->flushPreview();

    // Whatever stands where the preview belongs is not shown.
    QCOMPARE(written.count(), 0);
    QCOMPARE(navigated.count(), 0);
    QCOMPARE(m_browser.navigations, QStringList());
}

void TestStyleDocument::twoDesigners_neverShareAFile()
{
    const QString besideProgram = m_document->previewPath();
    QCOMPARE(besideProgram, QDir(m_folder->path()).filePath(u"f_temp.tmp"_s));

    // A second designer of the same program, in this process and in another one.
    {
        StyleDocument second(m_folder->path());
        QVERIFY(second.previewPath() != besideProgram);
        QVERIFY2(privateName.match(QFileInfo(second.previewPath()).fileName()).hasMatch(),
            qPrintable(second.previewPath()));
    }
    int channel[2];
    QCOMPARE(::pipe(channel), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(channel[0]);
        const StyleDocument other(m_folder->path());
        const QByteArray path = QFile::encodeName(other.previewPath());
        const bool sent = ::write(channel[1], path.constData(), size_t(path.size())) == path.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray otherPath;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        otherPath.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QString other = QFile::decodeName(otherPath);
    // The other process ended without cleaning up.
    QFile::remove(other);
    QVERIFY(!other.isEmpty());
    QVERIFY2(other != besideProgram, qPrintable(other));

    // Once the first designer is gone, the next one takes the file beside the program.
    m_document.reset();
    StyleDocument next(m_folder->path());
    QCOMPARE(next.previewPath(), besideProgram);
}

void TestStyleDocument::previewOnFullDisk_keepsLastPreviewWhole()
{
    // The program's folder lets no file be added, the preview file is writable, and the disk is
    // full: the last preview stays as it was, and the new one goes to the user's cache.
    const QString folder = m_folder->filePath(u"program"_s);
    QVERIFY(QDir(m_folder->path()).mkdir(u"program"_s));
    const SmallFileSystem::Result result
        = SmallFileSystem::run(folder, "size=256k,nr_inodes=64", [&folder]() -> QByteArray {
              StyleDocument document(folder);
              document.head().setText(u"<head>last</head>"_s);
              document.flushPreview();
              const QString path = document.previewPath();
              const QByteArray last = readAll(path);
              if (!last.contains("<head>last</head>"))
                  return "no first preview";
              if (!SmallFileSystem::fillBlocks(folder)
                  || ::chmod(QFile::encodeName(folder).constData(), 0555) != 0
                  || !SmallFileSystem::dropPermissionOverride())
                  return "cannot fill the disk";

              document.head().setText(u"<head>"_s + QString(64 * 1024, u'n') + u"</head>"_s);
              document.flushPreview();
              const QString fallback = document.lastWrittenPath();
              const bool movedAside = fallback != path && readAll(fallback).contains("nnnn");
              QFile::remove(fallback);
              if (readAll(path) != last)
                  return "the last preview now holds " + QByteArray::number(readAll(path).size())
                      + " bytes";
              if (!movedAside)
                  return "the new preview went to " + fallback.toUtf8();
              return QByteArray();
          });
    if (result.outcome == SmallFileSystem::Outcome::Unavailable)
        QSKIP(qPrintable(u"No file system of its own can be mounted here: "_s
            + QString::fromUtf8(result.message)));
    QVERIFY2(result.outcome == SmallFileSystem::Outcome::Passed, result.message.constData());
}

void TestStyleDocument::previewOntoNamedPipe_fallsBackWithoutBlocking()
{
    // Something not a file where the preview belongs is left alone.
    const QByteArray pipe = QFile::encodeName(m_document->previewPath());
    QCOMPARE(::mkfifo(pipe.constData(), 0644), 0);
    m_document->head().setText(u"<head>fresh</head>"_s);
    m_document->flushPreview();

    struct stat status = {};
    QCOMPARE(::stat(pipe.constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    const QString fallback = m_document->lastWrittenPath();
    QVERIFY(fallback != m_document->previewPath());
    QVERIFY(readAll(fallback).contains("<head>fresh</head>"));
    QCOMPARE(m_browser.navigations, QStringList { fallback });
    QVERIFY(QFile::remove(fallback));
}

void TestStyleDocument::styleChange_writesOnceAndUpdatesInPlace()
{
    InPlaceBrowser browser;
    m_document->setPreviewBrowser(&browser);
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);
    QSignalSpy updated(m_document.get(), &StyleDocument::previewUpdatedInPlace);
    ColorValueInput overall(clGray);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    m_document->flushPreview();
    // Nothing is shown yet: the first document is loaded.
    QCOMPARE(browser.navigations.size(), 1);
    QVERIFY(browser.updates.isEmpty());

    overall.setColorValue(clRed);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    m_document->flushPreview();
    // Still one write per action, and the file holds the new document.
    QCOMPARE(written.count(), 2);
    QCOMPARE(readAll(m_document->previewPath()),
        LineText::toLocal8Bit(m_document->previewPage().text()));
    QCOMPARE(browser.navigations.size(), 1);
    QCOMPARE(browser.updates.size(), 1);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(browser.updates.first().first, m_document->previewPath());
    QCOMPARE(browser.updates.first().second.changedStyles, QList<int> { 0 });
    QVERIFY(browser.updates.first().second.styleTexts.first().contains(u"FF0000"_s));
    QCOMPARE(m_document->shownDocument(), m_document->previewPage().text());

    // A script reloads.
    m_document->head().setText(u"<head><script>f()</script></head>"_s);
    m_document->flushPreview();
    QCOMPARE(browser.navigations.size(), 2);
    QCOMPARE(browser.updates.size(), 1);
}

void TestStyleDocument::inPlaceRefused_navigates()
{
    InPlaceBrowser browser;
    m_document->setPreviewBrowser(&browser);
    ColorValueInput overall(clGray);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    m_document->flushPreview();

    // The browser is still loading: it navigates, to the file that now holds the new document.
    browser.ready = false;
    overall.setColorValue(clRed);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    m_document->flushPreview();
    QCOMPARE(browser.navigations.size(), 2);
    QVERIFY(browser.updates.isEmpty());
}

void TestStyleDocument::draft_writesAndShowsNothing()
{
    ColorValueInput overall(clGray);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    m_document->flushPreview();
    const QString committed = m_document->previewPage().text();
    const QString head = m_document->head().text();
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);

    const std::unique_ptr<StyleDocument> draft = m_document->draft();
    QCOMPARE(draft->previewPage().text(), committed);
    ColorValueInput red(clRed);
    ScrollbarCssStyles::standard3DGenerate(*draft, red);
    QVERIFY(draft->previewPage().text().contains(u"scrollbar-base-color:FF0000;"_s));
    QVERIFY(!draft->hasPendingPreview());
    QCoreApplication::sendPostedEvents();

    // The document itself is untouched: slots, converter, file and browser.
    QCOMPARE(m_document->previewPage().text(), committed);
    QCOMPARE(m_document->head().text(), head);
    QCOMPARE(m_document->converter().htmlText(), u"808080"_s);
    QCOMPARE(written.count(), 0);
    QCOMPARE(m_browser.navigations.size(), 1);
    QCOMPARE(readAll(m_document->previewPath()), LineText::toLocal8Bit(committed));
}

void TestStyleDocument::transient_showsInPlaceUntilCommittedAgain()
{
    InPlaceBrowser browser;
    m_document->setPreviewBrowser(&browser);
    ColorValueInput overall(clGray);
    ScrollbarCssStyles::standard3DGenerate(*m_document, overall);
    m_document->flushPreview();
    const QString committed = m_document->previewPage().text();
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);

    const std::unique_ptr<StyleDocument> draft = m_document->draft();
    ColorValueInput red(clRed);
    ScrollbarCssStyles::standard3DGenerate(*draft, red);
    QVERIFY(m_document->showTransient(draft->previewPage().text()));
    QCOMPARE(browser.updates.size(), 1);
    QVERIFY(browser.updates.last().second.styleTexts.first().contains(u"FF0000"_s));
    QCOMPARE(m_document->shownDocument(), draft->previewPage().text());

    // Cancel: the committed document again, in place; nothing was written meanwhile.
    m_document->showCommitted();
    QCOMPARE(browser.updates.size(), 2);
    QVERIFY(browser.updates.last().second.styleTexts.first().contains(u"808080"_s));
    QCOMPARE(m_document->shownDocument(), committed);
    QCOMPARE(written.count(), 0);
    QCOMPARE(browser.navigations.size(), 1);
    m_document->showCommitted();
    QCOMPARE(browser.updates.size(), 2);

    // A transient that needs a reload is not shown at all.

    {
        const std::unique_ptr<StyleDocument> scripted = m_document->draft();
        scripted->head().setText(u"<head><script>f()</script></head>"_s);
        QVERIFY(!m_document->showTransient(scripted->previewPage().text()));
        QCOMPARE(browser.navigations.size(), 1);
        QCOMPARE(m_document->shownDocument(), committed);
    }
}

QTEST_GUILESS_MAIN(TestStyleDocument)
#include "tst_styledocument.moc"
