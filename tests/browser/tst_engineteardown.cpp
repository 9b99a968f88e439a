// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTeardownGuard.h"
#include "EngineWorkarounds.h"
#include "FunctionTable.h"
#include "ModernPreviewView.h"
#include "PreviewView.h"

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>
#include <sys/mman.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Stand-ins for the runtime's pure virtual stub and for a function a table may hold.
void fakePureVirtual(void *)
{ }
void someFunction(void *)
{ }

void *const fakePure = reinterpret_cast<void *>(&fakePureVirtual);
void *const other = reinterpret_cast<void *>(&someFunction);

const QVersionNumber faultyEngine(6, 4, 2);

// A page holding a function table, with the protection asked for; a page of a file opened
// read-only when shared, which can never be made writable.
class TablePage
{
    Q_DISABLE_COPY_MOVE(TablePage)

public:
    TablePage(const QList<void *> &entries, int protection, bool sharedReadOnlyFile = false)
        : m_size(size_t(sysconf(_SC_PAGESIZE)))
        , m_count(int(entries.size()))
    {
        QByteArray bytes(qsizetype(m_size), '\0');
        std::memcpy(bytes.data(), entries.constData(), size_t(entries.size()) * sizeof(void *));
        if (sharedReadOnlyFile) {
            if (!m_file.open() || m_file.write(bytes) != bytes.size() || !m_file.flush())
                return;
            const int fd
                = ::open(QFile::encodeName(m_file.fileName()).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            m_page = mmap(nullptr, m_size, protection, MAP_SHARED, fd, 0);
            ::close(fd);
        } else {
            m_page
                = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m_page != MAP_FAILED) {
                std::memcpy(m_page, bytes.constData(), m_size);
                if (mprotect(m_page, m_size, protection) != 0) {
                    munmap(m_page, m_size);
                    m_page = MAP_FAILED;
                }
            }
        }
    }
    ~TablePage()
    {
        if (isValid())
            munmap(m_page, m_size);
    }
    bool isValid() const { return m_page != MAP_FAILED; }
    EngineTeardownGuard::Table table() const { return { static_cast<void **>(m_page), m_count }; }
    QList<void *> entries() const
    {
        const auto *first = static_cast<void *const *>(m_page);
        return QList<void *>(first, first + m_count);
    }

private:
    QTemporaryFile m_file;
    size_t m_size;
    int m_count;
    void *m_page = MAP_FAILED;
};

// Collects what the guard says under its logging category while it lives.
class EngineMessages
{
    Q_DISABLE_COPY_MOVE(EngineMessages)

public:
    EngineMessages()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&EngineMessages::handle);
    }
    ~EngineMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList warnings;
    QStringList infos;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "quendrel.engine") == 0) {
            // QtInfoMsg comes last in QtMsgType, after the warnings and errors.
            if (type == QtInfoMsg)
                s_current->infos.append(message);
            else if (type != QtDebugMsg)
                s_current->warnings.append(message);
            return;
        }
        s_current->m_previous(type, context, message);
    }
    static inline EngineMessages *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// A frame the engine finishes while a web view is being destroyed is announced to the dying
// view's observer part. Unguarded, that call lands on a pure virtual stub and ends the program
// ("pure virtual method called"); guarded, it does nothing. The guard patches a table in the
// engine's memory, so it touches nothing unless that table is exactly as expected, leaves the
// memory as protected as it found it, and says when it cannot be put in place.
class tst_EngineTeardown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replace_keepsThePagesProtection_data();
    void replace_keepsThePagesProtection();
    void installer_leavesAnUnexpectedTableAloneAndSaysSoOnce_data();
    void installer_leavesAnUnexpectedTableAloneAndSaysSoOnce();
    void installer_onlyForTheFaultyEngineVersions_data();
    void installer_onlyForTheFaultyEngineVersions();
    void switchedOff_readsTheEnvironment_data();
    void switchedOff_readsTheEnvironment();
    // These three, in this order, work on the engine itself.
    void views_leaveTheEngineAlone();
    void environment_switchesTheGuardOff();
    // Last: it puts the guard into the engine.
    void frameAnnouncedToADyingView_isIgnored();

private:
    // The engine's observer table, as the engine ships it or not.
    static int pureVirtualEntries();
};

int tst_EngineTeardown::pureVirtualEntries()
{
    void *pureVirtual = dlsym(RTLD_DEFAULT, "__cxa_pure_virtual");
    const EngineTeardownGuard::Table table = EngineTeardownGuard::observerTable();
    int count = 0;
    for (int i = 0; i < table.size; ++i)
        count += table.entries[i] == pureVirtual;
    return count;
}

void tst_EngineTeardown::replace_keepsThePagesProtection_data()
{
    QTest::addColumn<int>("protection");
    QTest::newRow("read-only") << PROT_READ;
    QTest::newRow("read-only, executable") << (PROT_READ | PROT_EXEC);
    QTest::newRow("read-write") << (PROT_READ | PROT_WRITE);
}

void tst_EngineTeardown::replace_keepsThePagesProtection()
{
    QFETCH(int, protection);
    TablePage page({ fakePure }, protection);
    if (!page.isValid())
        QSKIP("This system does not map a page with that protection");
    QCOMPARE(FunctionTable::protection(page.table().entries).value_or(-1), protection);

    EngineMessages messages;
    EngineTeardownGuard::Installer installer({ faultyEngine, page.table(), fakePure });
    QVERIFY(installer.install());

    QCOMPARE(page.entries().size(), 1);
    QVERIFY(page.entries().first() != fakePure);
    QCOMPARE(FunctionTable::protection(page.table().entries).value_or(-1), protection);
    QCOMPARE(messages.warnings, QStringList());
    // What the table now holds takes the call and returns.
    alignas(void *) unsigned char dyingObserver[64] = {};
    reinterpret_cast<void (*)(void *)>(page.entries().first())(dyingObserver);
}

void tst_EngineTeardown::installer_leavesAnUnexpectedTableAloneAndSaysSoOnce_data()
{
    QTest::addColumn<QList<void *>>("entries");
    QTest::addColumn<bool>("sharedReadOnlyFile");
    QTest::addColumn<QString>("reason");

    QTest::newRow("two candidate entries")
        << QList<void *> { fakePure, fakePure } << false << u"not the one expected"_s;
    QTest::newRow("one more function")
        << QList<void *> { fakePure, other } << false << u"not the one expected"_s;
    QTest::newRow("no pure virtual entry")
        << QList<void *> { other } << false << u"not the one expected"_s;
    QTest::newRow("memory that cannot be made writable")
        << QList<void *> { fakePure } << true << u"could not be made writable"_s;
}

void tst_EngineTeardown::installer_leavesAnUnexpectedTableAloneAndSaysSoOnce()
{
    QFETCH(QList<void *>, entries);
    QFETCH(bool, sharedReadOnlyFile);
    QFETCH(QString, reason);
    TablePage page(entries, PROT_READ, sharedReadOnlyFile);
    QVERIFY(page.isValid());

    EngineMessages messages;
    EngineTeardownGuard::Installer installer({ faultyEngine, page.table(), fakePure });
    // Every web view asks for the guard.
    for (int view = 0; view < 3; ++view)
        QVERIFY(!installer.install());

    QCOMPARE(page.entries(), entries);
    QCOMPARE(FunctionTable::protection(page.table().entries).value_or(-1), PROT_READ);
    QCOMPARE(messages.warnings.size(), 1);
    QVERIFY2(messages.warnings.first().contains(reason), qPrintable(messages.warnings.first()));
    QVERIFY(messages.warnings.first().contains(u"6.4.2"_s));
}

void tst_EngineTeardown::installer_onlyForTheFaultyEngineVersions_data()
{
    QTest::addColumn<QVersionNumber>("version");
    QTest::addColumn<bool>("faulty");
    QTest::newRow("6.4.0") << QVersionNumber(6, 4, 0) << true;
    QTest::newRow("6.4.2") << QVersionNumber(6, 4, 2) << true;
    QTest::newRow("6.4.3") << QVersionNumber(6, 4, 3) << true;
    QTest::newRow("6.3.2") << QVersionNumber(6, 3, 2) << false;
    QTest::newRow("6.5.0") << QVersionNumber(6, 5, 0) << false;
    QTest::newRow("5.15.2") << QVersionNumber(5, 15, 2) << false;
    QTest::newRow("unknown") << QVersionNumber() << false;
}

void tst_EngineTeardown::installer_onlyForTheFaultyEngineVersions()
{
    QFETCH(QVersionNumber, version);
    QFETCH(bool, faulty);
    QCOMPARE(EngineTeardownGuard::hasFault(version), faulty);

    TablePage page({ fakePure }, PROT_READ);
    QVERIFY(page.isValid());
    EngineMessages messages;
    EngineTeardownGuard::Installer installer({ version, page.table(), fakePure });
    QCOMPARE(installer.install(), faulty);
    QCOMPARE(page.entries().first() != fakePure, faulty);
    // An engine without the fault is no failure of the guard.
    QCOMPARE(messages.warnings, QStringList());
}

void tst_EngineTeardown::switchedOff_readsTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("off");
    QTest::newRow("not set") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("yes") << QByteArray("yes") << true;
}

void tst_EngineTeardown::switchedOff_readsTheEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, off);
    const auto restore = qScopeGuard([] { qunsetenv("QUENDREL_NO_ENGINE_WORKAROUND"); });
    if (value.isNull())
        qunsetenv("QUENDREL_NO_ENGINE_WORKAROUND");
    else
        qputenv("QUENDREL_NO_ENGINE_WORKAROUND", value);
    QCOMPARE(EngineWorkarounds::switchedOff(), off);
}

void tst_EngineTeardown::views_leaveTheEngineAlone()
{
    const QVersionNumber version = EngineTeardownGuard::Engine::running().version;
    if (!EngineTeardownGuard::hasFault(version))
        QSKIP(qPrintable(u"Qt WebEngine %1 has no such fault"_s.arg(version.toString())));
    QCOMPARE(pureVirtualEntries(), 1);
    // The guard is the program's set-up's business, not each view's.
    PreviewView preview;
    ModernPreviewView modern;
    QCOMPARE(pureVirtualEntries(), 1);
}

void tst_EngineTeardown::environment_switchesTheGuardOff()
{
    const QVersionNumber version = EngineTeardownGuard::Engine::running().version;
    if (!EngineTeardownGuard::hasFault(version))
        QSKIP(qPrintable(u"Qt WebEngine %1 has no such fault"_s.arg(version.toString())));
    qputenv("QUENDREL_NO_ENGINE_WORKAROUND", "1");
    const auto restore = qScopeGuard([] { qunsetenv("QUENDREL_NO_ENGINE_WORKAROUND"); });
    EngineMessages messages;
    EngineWorkarounds::apply();
    QCOMPARE(pureVirtualEntries(), 1);
    QCOMPARE(messages.warnings.size(), 1);
    QVERIFY2(
        messages.warnings.first().contains(u"is switched off (QUENDREL_NO_ENGINE_WORKAROUND)"_s),
        qPrintable(messages.warnings.first()));
    QVERIFY(messages.warnings.first().contains(version.toString()));
}

void tst_EngineTeardown::frameAnnouncedToADyingView_isIgnored()
{
    const QVersionNumber version = EngineTeardownGuard::Engine::running().version;
    if (!EngineTeardownGuard::hasFault(version))
        QSKIP(qPrintable(u"Qt WebEngine %1 has no such fault"_s.arg(version.toString())));
    void *pureVirtual = dlsym(RTLD_DEFAULT, "__cxa_pure_virtual");
    QVERIFY(pureVirtual);
    const EngineTeardownGuard::Table table = EngineTeardownGuard::observerTable();
    QVERIFY2(table.entries, "the engine's observer table is not where the guard looks for it");
    const auto pureEntries = [&] {
        int count = 0;
        for (int i = 0; i < table.size; ++i)
            count += table.entries[i] == pureVirtual;
        return count;
    };
    // What the engine ships: the announcement is its one function, a pure virtual one.
    QCOMPARE(table.size, 1);
    QCOMPARE(pureEntries(), 1);
    const std::optional<int> protection = FunctionTable::protection(table.entries);
    QVERIFY(protection);

    // The program's set-up puts the guard in place, and says so only when asked (info).
    QLoggingCategory::setFilterRules(u"quendrel.engine.info=true"_s);
    EngineMessages messages;
    EngineWorkarounds::apply();
    QCOMPARE(pureEntries(), 0);
    QVERIFY(EngineTeardownGuard::install());
    QVERIFY2(messages.warnings.isEmpty(), qPrintable(messages.warnings.join(u'\n')));
    QCOMPARE(messages.infos.size(), 1);
    QVERIFY2(messages.infos.first().contains(u"is in place"_s), qPrintable(messages.infos.first()));
    QCOMPARE(FunctionTable::protection(table.entries).value_or(-1), protection.value_or(-2));

    // The call the compositor thread makes on an observer under destruction now returns.
    alignas(void *) unsigned char dyingObserver[64] = {};
    for (int i = 0; i < table.size; ++i)
        reinterpret_cast<void (*)(void *)>(table.entries[i])(dyingObserver);
}

QTEST_MAIN(tst_EngineTeardown)
#include "tst_engineteardown.moc"
