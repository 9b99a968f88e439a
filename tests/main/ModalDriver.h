// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QTimer>

// Acts on the next modal dialog of type Dialog as soon as it is up: the tests' stand-in for
// the user in front of a colour dialog or a message box.
template<typename Dialog> void whenModal(std::function<void(Dialog *)> action)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

// What a driven colour dialog showed when it opened.
struct DialogVisit
{
    bool opened = false;
    QColor initialColor;
};

inline void acceptColorDialog(const QColor &color, DialogVisit *visit = nullptr)
{
    whenModal<QColorDialog>([color, visit](QColorDialog *dialog) {
        if (visit) {
            visit->opened = true;
            visit->initialColor = dialog->currentColor();
        }
        dialog->setCurrentColor(color);
        dialog->accept();
    });
}

inline void cancelColorDialog(DialogVisit *visit = nullptr)
{
    whenModal<QColorDialog>([visit](QColorDialog *dialog) {
        if (visit) {
            visit->opened = true;
            visit->initialColor = dialog->currentColor();
        }
        dialog->reject();
    });
}
