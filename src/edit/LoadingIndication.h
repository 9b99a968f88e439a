// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class HtmlDocumentSession;
class QEventLoop;
class QProgressDialog;
class QWidget;

// The busy indication over the editor window while its session reads a page: a QProgressDialog
// "Open" with Cancel, which gives the reading up. It comes up once the reading has taken
// delayMs, or at once for a page the editor itself takes a while to show; then the editor
// lays out the page's first screen while it still shows.
class LoadingIndication : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingIndication)

public:
    static constexpr int delayMs = 500;

    // laidOut is the widget that shows the page.
    LoadingIndication(HtmlDocumentSession &session, QWidget &window, QWidget &laidOut);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start(const QString &path);
    void showNow();
    void layOutUnder();
    void end();

    HtmlDocumentSession &m_session;
    QWidget &m_window;
    QWidget &m_laidOut;
    QPointer<QProgressDialog> m_progress;
    // Waits in showNow() for the indication to reach the screen, or null.
    QEventLoop *m_waitForScreen = nullptr;
};
