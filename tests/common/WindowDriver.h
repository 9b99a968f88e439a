// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Runs action once target is the active modal window and on screen: the tests' stand-in for the
// user in front of a modal window opened by a click (the click only returns once it is closed).
inline void whenModalIs(QWidget *target, std::function<void()> action)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, target, action] {
        if (QApplication::activeModalWidget() != target || !target->isVisible()
            || !target->windowHandle() || !target->windowHandle()->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}

// The button of window (not of a window inside it) with this caption as shown: a mnemonic's
// marker is not part of it.
inline QAbstractButton *button(QWidget *window, const QString &caption)
{
    for (QAbstractButton *candidate : window->findChildren<QAbstractButton *>()) {
        if (QString(candidate->text()).remove(u'&') == caption && candidate->window() == window)
            return candidate;
    }
    return nullptr;
}
