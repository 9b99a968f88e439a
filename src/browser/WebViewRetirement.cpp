// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebViewRetirement.h"

#include "EngineLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>

namespace WebViewRetirement {

namespace {

// Discards the page once nobody can see it; true when it is discarded and its renderer gone.
bool retired(QWebEnginePage &page)
{
    if (page.lifecycleState() != QWebEnginePage::LifecycleState::Discarded) {
        // The engine refuses to discard a page it still shows; the hide reaches it first.
        if (page.isVisible())
            return false;
        page.setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    }
    return page.renderProcessPid() == 0;
}

} // namespace

bool settle(const QList<QWidget *> &windows, std::chrono::milliseconds limit)
{
    // The pages the views were given, found without making one for a view that never had any.
    QList<QPointer<QWebEnginePage>> pages;
    for (QWidget *window : windows) {
        if (!window)
            continue;
        window->hide();
        for (QWebEnginePage *page : window->findChildren<QWebEnginePage *>())
            pages.append(page);
    }

    const QDeadlineTimer deadline(limit);
    const auto done = [&pages] {
        bool all = true;
        for (const QPointer<QWebEnginePage> &page : std::as_const(pages))
            all = (!page || retired(*page)) && all;
        return all;
    };
    while (!done()) {
        if (deadline.hasExpired()) {
            qCWarning(lcEngine, "web pages still in use after %lld ms; closing anyway",
                qint64(limit.count()));
            return false;
        }
        QEventLoop wait;
        QTimer::singleShot(5, &wait, &QEventLoop::quit);
        wait.exec();
    }
    QCoreApplication::sendPostedEvents();
    return true;
}

} // namespace WebViewRetirement
