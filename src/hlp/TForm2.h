// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;
class ScrollbarPartsPicture;

// The scroll-bar parts reference: a modeless window that stays on top of the others and shows
// which part of a scroll bar each Advanced 3D colour paints.
class TForm2 : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    explicit TForm2(QWidget *parent = nullptr);

    // Shows the window without waiting; when it is already open, only brings it forward.
    void showReference();

    ScrollbarPartsPicture *picture() const { return m_picture; }
    QPushButton *closeButton() const { return m_closeButton; }

private:
    ScrollbarPartsPicture *m_picture; // Image1
    QPushButton *m_closeButton; // Button1
};
