// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WebViewRetirement.h"

#include <memory>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QWidget>

// Ends a test's window as the engine expects a web view to go: hidden and its pages let go
// first (WebViewRetirement), then deleted from the event loop.
inline void retire(QWidget *window)
{
    if (!window)
        return;
    QPointer<QWidget> gone = window;
    const bool settled = WebViewRetirement::settle({ window });
    gone->deleteLater();
    QTRY_VERIFY(gone.isNull());
    QVERIFY(settled);
}

template<typename Window> void retire(std::unique_ptr<Window> &window)
{
    retire(window.release());
}

// Settles the windows it is given when it goes; declared after them, it goes before them.
class SettledOnExit
{
    Q_DISABLE_COPY_MOVE(SettledOnExit)

public:
    explicit SettledOnExit(QList<QWidget *> windows)
        : m_windows(std::move(windows))
    { }
    ~SettledOnExit() { WebViewRetirement::settle(m_windows); }

private:
    QList<QWidget *> m_windows;
};
