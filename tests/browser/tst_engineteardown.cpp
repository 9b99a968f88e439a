#include "EngineTeardownGuard.h"
#include "PreviewView.h"

#include <dlfcn.h>
#include <QTest>

// A frame the engine finishes while a web view is being destroyed is announced to the dying
// view's observer part. Unguarded, that call lands on a pure virtual stub and ends the program
// ("pure virtual method called"); guarded, it does nothing.
class tst_EngineTeardown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameAnnouncedToADyingView_isIgnored();
};

void tst_EngineTeardown::frameAnnouncedToADyingView_isIgnored()
{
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
    // What the engine ships: the announcement is a pure virtual function.
    QCOMPARE(pureEntries(), 1);

    // Making a preview view puts the guard in place.
    PreviewView view;
    QCOMPARE(pureEntries(), 0);
    QVERIFY(EngineTeardownGuard::install());

    // The call the compositor thread makes on an observer under destruction now returns.
    alignas(void *) unsigned char dyingObserver[64] = {};
    for (int i = 0; i < table.size; ++i)
        reinterpret_cast<void (*)(void *)>(table.entries[i])(dyingObserver);
}

QTEST_MAIN(tst_EngineTeardown)
#include "tst_engineteardown.moc"
