// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadingIndication.h"

#include "HtmlDocumentSession.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// How long the indication may take to reach the screen before the editor goes on.
constexpr int showMs = 1000;

} // namespace

LoadingIndication::LoadingIndication(
    HtmlDocumentSession &session, QWidget &window, QWidget &laidOut)
    : QObject(&session)
    , m_session(session)
    , m_window(window)
    , m_laidOut(laidOut)
{
    connect(&session, &HtmlDocumentSession::loadingStarted, this, &LoadingIndication::start);
    connect(&session, &HtmlDocumentSession::slowPageArrived, this, &LoadingIndication::showNow);
    connect(
        &session, &HtmlDocumentSession::documentReplaced, this, &LoadingIndication::layOutUnder);
    connect(&session, &HtmlDocumentSession::loadingEnded, this, &LoadingIndication::end);
}

void LoadingIndication::start(const QString &path)
{
    // A busy indication with a way out, over the window alone.
    auto *progress = new QProgressDialog(&m_window);
    m_progress = progress;
    progress->setWindowTitle(u"Open"_s);
    progress->setLabelText(u"Opening %1 ..."_s.arg(QFileInfo(path).fileName()));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setRange(0, 0);
    progress->setMinimumDuration(delayMs);
    // The value at the minimum starts the dialog's clock.
    progress->setValue(0);
    // Its Cancel button, or Escape (which only rejects the dialog), give the reading up.
    connect(progress, &QProgressDialog::canceled, &m_session, &HtmlDocumentSession::abandonLoading);
    connect(progress, &QDialog::rejected, &m_session, &HtmlDocumentSession::abandonLoading);
}

void LoadingIndication::showNow()
{
    const QPointer<QProgressDialog> progress = m_progress;
    if (!progress || progress->isVisible())
        return;
    const QPointer<LoadingIndication> alive(this);
    QEventLoop wait;
    m_waitForScreen = &wait;
    // On the screen once painted: see eventFilter().
    progress->installEventFilter(this);
    QTimer::singleShot(showMs, &wait, &QEventLoop::quit);
    progress->show();
    wait.exec();
    if (!alive)
        return;
    m_waitForScreen = nullptr;
    if (progress)
        progress->removeEventFilter(this);
}

bool LoadingIndication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_waitForScreen) {
        watched->removeEventFilter(this);
        // After the paint, once it has gone to the window system.
        QTimer::singleShot(0, m_waitForScreen, &QEventLoop::quit);
    }
    return false;
}

void LoadingIndication::layOutUnder()
{
    // The page's first screen is laid out while the indication still shows.
    if (m_progress && m_progress->isVisible())
        m_laidOut.repaint();
}

void LoadingIndication::end()
{
    if (m_waitForScreen)
        m_waitForScreen->quit();
    QProgressDialog *progress = m_progress;
    if (!progress)
        return;
    m_progress.clear();
    // This may come from the dialog's own Cancel: it goes once that is over.
    progress->disconnect(&m_session);
    progress->cancel();
    progress->deleteLater();
}
