// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Contrast.h"

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// The tests' hands on the keyboard, and their eyes on a focus mark.
namespace KeyboardDriver {

// Counts every colour dialog that opens while it lives, and accepts each with `color`.
class ColorDialogCounter
{
public:
    explicit ColorDialogCounter(const QColor &color)
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this, color] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_seen)
                return;
            m_seen = dialog;
            ++m_opened;
            dialog->setCurrentColor(color);
            // OK by the Enter key, as a keyboard user gives it.
            QTimer::singleShot(0, dialog, [dialog, this] {
                if (QWindow *window = dialog->windowHandle())
                    QTest::keyClick(window, Qt::Key_Return);
                if (dialog->isVisible())
                    dialog->accept();
                m_seen = nullptr;
            });
        });
        m_poll.start();
    }

    int opened() const { return m_opened; }

private:
    QTimer m_poll;
    QPointer<QColorDialog> m_seen;
    int m_opened = 0;
};

// Pixels of the focused grab that differ from the unfocused one by 3:1 or more: the part of
// the focus mark a person with low vision can see.
inline int markPixels(const QImage &focused, const QImage &unfocused)
{
    if (focused.size() != unfocused.size())
        return -1;
    int count = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QColor a = focused.pixelColor(x, y);
            const QColor b = unfocused.pixelColor(x, y);
            if (a != b && Contrast::ratio(a, b) >= 3.0)
                ++count;
        }
    }
    return count;
}

inline QImage grabOf(QWidget *widget)
{
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace KeyboardDriver
