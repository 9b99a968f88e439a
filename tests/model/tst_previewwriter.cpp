// SPDX-License-Identifier: GPL-3.0-or-later
// How the designer's preview file is written: never synced, never on the window's thread once
// a first document is in it, the newest document last, and the browser given the bytes at once.

#include "LineText.h"
#include "LocalFile.h"
#include "PreviewBrowser.h"
#include "PreviewTransition.h"
#include "StyleDocument.h"
#include "TestFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <stdio.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What the file system calls below saw, by thread.
struct Calls
{
    std::atomic<int> syncsOnMain { 0 };
    std::atomic<int> syncsElsewhere { 0 };
    std::atomic<int> renamesOnMain { 0 };
    std::atomic<int> renamesElsewhere { 0 };
    std::atomic<Qt::HANDLE> mainThread { nullptr };
    // While set, a rename waits (at most holdLimit), as a slow disk would.
    std::mutex mutex;
    std::condition_variable released;
    bool holding = false;
    // While set, a rename fails, as on a full disk.
    std::atomic<bool> failing { false };

    void reset()
    {
        syncsOnMain = 0;
        syncsElsewhere = 0;
        renamesOnMain = 0;
        renamesElsewhere = 0;
    }
    bool onMain() const { return QThread::currentThreadId() == mainThread.load(); }
};

Calls &calls()
{
    static Calls watched;
    return watched;
}

constexpr auto holdLimit = std::chrono::seconds(3);

template<typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int countedSync(const char *name, int fd)
{
    (calls().onMain() ? calls().syncsOnMain : calls().syncsElsewhere) += 1;
    static const auto real = next<int (*)(int)>(name);
    return real(fd);
}

// Holds the rename of a write while the test says so.
void holdWrite()
{
    std::unique_lock lock(calls().mutex);
    calls().released.wait_for(lock, holdLimit, [] { return !calls().holding; });
}

void setHolding(bool holding)
{
    {
        std::lock_guard lock(calls().mutex);
        calls().holding = holding;
    }
    calls().released.notify_all();
}

} // namespace

// The C library's own calls, counted (and, for rename, held) on their way.
extern "C" int fdatasync(int fd)
{
    return countedSync("fdatasync", fd);
}

extern "C" int fsync(int fd)
{
    return countedSync("fsync", fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    (calls().onMain() ? calls().renamesOnMain : calls().renamesElsewhere) += 1;
    holdWrite();
    if (calls().failing) {
        errno = ENOSPC;
        return -1;
    }
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

namespace {

// Records what the browser is given: navigations, updates in place and the bytes provided.
class RecordingBrowser final : public PreviewBrowser
{
public:
    void navigate(const QString &filePath) override { navigations.append(filePath); }
    bool updateInPlace(const QString &filePath, const PreviewUpdate &update) override
    {
        updates.append({ filePath, update });
        return true;
    }
    void provide(const QString &filePath, const QByteArray &bytes) override
    {
        provided.insert(filePath, bytes);
    }
    QStringList navigations;
    QList<std::pair<QString, PreviewUpdate>> updates;
    QHash<QString, QByteArray> provided;
};

QString styledHead(const QString &color)
{
    return u"<head><style>BODY { scrollbar-base-color:"_s + color + u"; }</style></head>"_s;
}

} // namespace

class TestPreviewWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void changes_neverSyncOnTheWindowThread();
    void overlappingWrites_lastOneWins();
    void inPlaceUpdate_browserHasTheCurrentDocumentBeforeTheFile();
    void documentGoesWithAWriteUnderWay();
    void failedWrite_browserStillShowsTheNewDocument();

private:
    QByteArray currentBytes() const
    {
        return LineText::toLocal8Bit(m_document->previewPage().text());
    }
    // One user action: a change, and the event loop's turn that shows it.
    void change(const QString &head)
    {
        m_document->head().setText(head);
        QCoreApplication::sendPostedEvents();
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<StyleDocument> m_document;
    RecordingBrowser m_browser;
};

void TestPreviewWriter::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    calls().mainThread = QThread::currentThreadId();
}

void TestPreviewWriter::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_document = std::make_unique<StyleDocument>(m_folder->path());
    m_browser = RecordingBrowser();
    m_document->setPreviewBrowser(&m_browser);
    calls().reset();
}

void TestPreviewWriter::cleanup()
{
    setHolding(false);
    calls().failing = false;
    m_document.reset();
    m_folder.reset();
}

void TestPreviewWriter::changes_neverSyncOnTheWindowThread()
{
    // A file that must outlive the program is synced, here on this thread: the counting works.
    QString error;
    QVERIFY2(LocalFile::replace(m_folder->filePath(u"page.html"_s), "<p>kept</p>", error),
        qPrintable(error));
    QVERIFY(calls().syncsOnMain > 0);
    calls().reset();

    // The first document, and then a user's changes, each shown at its turn of the event loop.
    change(styledHead(u"808080"_s));
    const int renamesForFirst = calls().renamesOnMain;
    for (const QString &color : { u"FF0000"_s, u"00FF00"_s, u"0000FF"_s, u"123456"_s })
        change(styledHead(color));
    m_document->flushPreview();

    QCOMPARE(readAll(m_document->previewPath()), currentBytes());
    QCOMPARE(calls().syncsOnMain.load(), 0);
    QCOMPARE(calls().syncsElsewhere.load(), 0);
    // Only the first document was written on this thread, before anything could be shown.
    QCOMPARE(calls().renamesOnMain.load(), renamesForFirst);
    QVERIFY(calls().renamesElsewhere > 0);
}

void TestPreviewWriter::overlappingWrites_lastOneWins()
{
    QSignalSpy written(m_document.get(), &StyleDocument::previewWritten);
    change(u"<head>first</head>"_s);
    QCOMPARE(written.count(), 1);
    const QByteArray first = currentBytes();
    const QString path = m_document->previewPath();

    // The disk is slow: the second document's write is under way while two more are given.
    setHolding(true);
    change(u"<head>second</head>"_s);
    const QByteArray second = currentBytes();
    change(u"<head>third</head>"_s);
    change(u"<head>fourth</head>"_s);
    const QByteArray fourth = currentBytes();

    // The browser did not wait for the disk.
    QCOMPARE(m_browser.navigations.size(), 4);
    QCOMPARE(m_browser.provided.value(path), fourth);
    QCOMPARE(readAll(path), first);

    setHolding(false);
    m_document->flushPreview();
    // The third document was never written: the fourth came before its turn.
    QCOMPARE(written.count(), 3);
    QCOMPARE(written.at(1).at(1).toByteArray(), second);
    QCOMPARE(written.at(2).at(1).toByteArray(), fourth);
    QCOMPARE(readAll(path), fourth);
    QCOMPARE(m_document->lastWrittenPath(), path);
}

void TestPreviewWriter::inPlaceUpdate_browserHasTheCurrentDocumentBeforeTheFile()
{
    change(styledHead(u"808080"_s));
    const QString path = m_document->previewPath();
    QCOMPARE(m_browser.navigations, QStringList { path });
    const QByteArray gray = currentBytes();

    setHolding(true);
    change(styledHead(u"FF0000"_s));
    QCOMPARE(m_browser.updates.size(), 1);
    QCOMPARE(m_browser.navigations.size(), 1);
    // The page changed in place, and a reload of it gets the bytes of that same document, not
    // the file's, which still holds the one before.
    QCOMPARE(m_browser.provided.value(path), currentBytes());
    QCOMPARE(readAll(path), gray);

    setHolding(false);
    m_document->flushPreview();
    QCOMPARE(readAll(path), currentBytes());
}

void TestPreviewWriter::documentGoesWithAWriteUnderWay()
{
    change(u"<head>first</head>"_s);
    setHolding(true);
    change(u"<head>second</head>"_s);
    const QByteArray second = currentBytes();
    const QString path = m_document->previewPath();
    QTRY_COMPARE(calls().renamesElsewhere.load(), 1);

    // Goes while its write waits for the disk: the write ends first, whole.
    std::thread disk([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        setHolding(false);
    });
    m_document.reset();
    disk.join();
    QCOMPARE(readAll(path), second);
}

void TestPreviewWriter::failedWrite_browserStillShowsTheNewDocument()
{
    change(styledHead(u"808080"_s));
    const QString path = m_document->previewPath();
    const QByteArray gray = currentBytes();

    // The disk fills up: neither the usual place nor a private file takes the next document.
    calls().failing = true;
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(u"preview could not be written.*"
                           "the preview shows the new document, its file an older one"_s));
    change(styledHead(u"FF0000"_s));
    m_document->flushPreview();
    calls().failing = false;

    // Told truly: the browser has the new document, only the file is behind.
    QCOMPARE(m_browser.provided.value(path), currentBytes());
    QCOMPARE(readAll(path), gray);
}

QTEST_GUILESS_MAIN(TestPreviewWriter)
#include "tst_previewwriter.moc"
