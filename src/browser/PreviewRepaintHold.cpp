// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewRepaintHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>
#include <QWidget>
#include <utility>

PreviewRepaintHold::PreviewRepaintHold(QWidget *view)
    : QObject(view)
    , m_view(view)
{ }

PreviewRepaintHold::~PreviewRepaintHold()
{
    // The window is never left waiting.
    release();
}

void PreviewRepaintHold::watchSurface(QWidget *surface)
{
    if (m_surface)
        m_surface->removeEventFilter(this);
    m_surface = surface;
    if (surface)
        surface->installEventFilter(this);
}

void PreviewRepaintHold::hold()
{
    QWidget *window = m_view->window();
    // A view out of sight draws no frame to wait for.
    if (window == m_view || !m_view->isVisible())
        return;
    if (window != m_window) {
        release();
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }
    m_holding = true;
    // From the first change held: a stream of changes does not hold the window longer.
    if (!m_deadline.isActive())
        m_deadline.start(deadlineMs, Qt::PreciseTimer, this);
}

void PreviewRepaintHold::release()
{
    m_holding = false;
    m_deadline.stop();
    // Asked for again as Qt asks, after the events already waiting.
    if (std::exchange(m_held, false) && m_window) {
        QCoreApplication::postEvent(
            m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

bool PreviewRepaintHold::eventFilter(QObject *watched, QEvent *event)
{
    if (m_holding && watched == m_window && event->type() == QEvent::UpdateRequest) {
        m_held = true;
        return true;
    }
    // The surface renders a new frame from a timer of its own, and asks for the window's
    // repaint as it ends: the release comes right after.
    if (m_holding && watched == m_surface && event->type() == QEvent::Timer)
        QMetaObject::invokeMethod(this, &PreviewRepaintHold::release, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void PreviewRepaintHold::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_deadline.timerId()) {
        release();
        return;
    }
    QObject::timerEvent(event);
}
