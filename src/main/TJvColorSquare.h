// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <QWidget>

// A 22 x 22 swatch beside a colour list: sunken, filled with its colour, raised while the mouse
// is over it. A click, or Space or Enter while it has the keyboard focus, asks for a colour
// dialog. It takes the focus by Tab only, so that a click leaves the focus where it was.
class TJvColorSquare : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvColorSquare)

public:
    static constexpr int side = 22;

    explicit TJvColorSquare(QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    void setColor(TColor color);

    QSize sizeHint() const override { return { side, side }; }

public Q_SLOTS:
    // As a click: asks for the dialog.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TColor m_color = clBlack;
    bool m_hovered = false;
    bool m_pressed = false;
};
