// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvColorSquare.h"

#include "AccessibleRole.h"
#include "QtColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Draws a bevelled swatch and turns a left click, Space or Enter into clicked(). The event
// handlers keep a hovered and a pressed flag and ask for a repaint; paintEvent() alone decides
// from them how the bevel looks. Mouse and keyboard both go through click(), which does no more
// than emit the signal, and the colour changes only through setColor().
TJvColorSquare::TJvColorSquare(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click opens the dialog without moving the focus, as the square did
    // before it could take the focus, so that a field being typed in keeps its text.
    setFocusPolicy(Qt::TabFocus);
    AccessibleRole::set(*this, QAccessible::Button);
}

void TJvColorSquare::click()
{
    Q_EMIT clicked();
}

// An equal colour costs no repaint, and no signal comes in either case.
void TJvColorSquare::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TJvColorSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outer = rect();
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Sunken at rest, raised under the mouse.
    const bool raised = m_hovered && !m_pressed;
    const QColor topLeft = raised ? light : dark;
    const QColor bottomRight = raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    // Drawn second, so the bottom-left and top-right corner pixels, shared by both pairs of lines,
    // take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
    painter.fillRect(outer.adjusted(1, 1, -1, -1), toQColor(m_color));
    // drawRect() with a one-pixel pen reaches one pixel past the rectangle's right and bottom,
    // hence -4 against 3: the ring runs from pixel 3 to 18, inside a fill from 1 to 20.
    if (hasFocus()) {
        // A dotted ring inside the swatch, in black and white so that it shows on any colour.
        const QRect ring = outer.adjusted(3, 3, -4, -4);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(ring);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(ring);
    }
}

void TJvColorSquare::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the number pad carries KeypadModifier. With Ctrl, Shift or Alt the key goes to
        // the base class, which leaves it to the parent.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TJvColorSquare::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void TJvColorSquare::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TJvColorSquare::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TJvColorSquare::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TJvColorSquare::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
}

void TJvColorSquare::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before click(), because a slot may run a modal dialog there and the square would
    // count as pressed until it closed. A release outside the square ends the press without a
    // click.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        click();
}
