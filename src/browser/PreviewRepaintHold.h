// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>

class QWidget;

// Holds back the repaint of a preview's window while the preview's next frame is on its way, so
// that the window's own changes (a colour list, a square, a label) and the new frame are
// composed once, together. Without it the window is composed first without the frame, and the
// engine, whose browser side runs on the window's thread, waits for that composition before it
// can take the page's answer and its frame. The hold ends when the view's surface renders (the
// frame has come), or after deadlineMs at most, so that a change that draws nothing new does
// not keep the window waiting long.
class PreviewRepaintHold : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewRepaintHold)

public:
    static constexpr int deadlineMs = 50;

    // view: the preview; its window is held.
    explicit PreviewRepaintHold(QWidget *view);
    ~PreviewRepaintHold() override;

    // The widget the engine renders the view's frames into.
    void watchSurface(QWidget *surface);
    // A change was sent to the page: its window waits for the frame that shows it.
    void hold();
    void release();
    bool isHolding() const { return m_holding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QWidget *m_view;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_surface;
    QBasicTimer m_deadline;
    bool m_holding = false;
    // A repaint of the window was held back, to be asked for again on release.
    bool m_held = false;
};
