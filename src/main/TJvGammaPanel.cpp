// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvGammaPanel.h"

#include "AccessibleRole.h"
#include "QtColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int swatchArea = 44;
constexpr int swatchSide = 24;

} // namespace

TJvGammaPanel::TJvGammaPanel(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(panelWidth, panelHeight);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    AccessibleRole::set(*this, QAccessible::ColorChooser);
    AccessibleRole::setValue(*this, toQColor(m_foreground).name());
    renderGradient();
    // The black foreground at start sits at the dark (right) edge.
    m_pick = QPoint(gradientRect().right(), gradientRect().top());
}

void TJvGammaPanel::pickForeground(const QPoint &point)
{
    const QRect area = gradientRect();
    m_pick = QPoint(
        qBound(area.left(), point.x(), area.right()), qBound(area.top(), point.y(), area.bottom()));
    setForegroundColor(colorAt(m_pick));
}

void TJvGammaPanel::keyPressEvent(QKeyEvent *event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? bigStep : smallStep;
    QPoint move;
    switch (event->key()) {
    case Qt::Key_Left:
        move = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        move = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        move = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        move = QPoint(0, step);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    pickForeground(m_pick + move);
}

void TJvGammaPanel::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void TJvGammaPanel::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TJvGammaPanel::setForegroundColor(TColor color)
{
    m_foreground = color;
    AccessibleRole::setValue(*this, toQColor(color).name());
    update();
    Q_EMIT colorsChanged();
}

void TJvGammaPanel::setBackgroundColor(TColor color)
{
    m_background = color;
    update();
    Q_EMIT colorsChanged();
}

QRect TJvGammaPanel::gradientRect() const
{
    return QRect(1, 1, width() - 2, height() - swatchArea - 2);
}

TColor TJvGammaPanel::colorAt(const QPoint &point) const
{
    const QRect area = gradientRect();
    const int x = qBound(0, point.x() - area.left(), area.width() - 1);
    const int y = qBound(0, point.y() - area.top(), area.height() - 1);
    const double hue = area.height() > 1 ? double(y) / double(area.height() - 1) : 0.0;
    const double lightness = area.width() > 1 ? 1.0 - double(x) / double(area.width() - 1) : 0.5;
    return fromQColor(QColor::fromHslF(float(qMin(hue, 0.999)), 1.0f, float(lightness)));
}

void TJvGammaPanel::renderGradient()
{
    const QRect area = gradientRect();
    m_gradient = QImage(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            m_gradient.setPixelColor(x, y, toQColor(colorAt(area.topLeft() + QPoint(x, y))));
    }
}

void TJvGammaPanel::resizeEvent(QResizeEvent *event)
{
    renderGradient();
    QWidget::resizeEvent(event);
}

void TJvGammaPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect area = gradientRect();
    painter.drawImage(area.topLeft(), m_gradient);

    // Foreground swatch over the background swatch, as paint programs show them.
    const int top = area.bottom() + 1 + (swatchArea - swatchSide - 8) / 2;
    const QRect back(width() / 2 - swatchSide / 2 + 6, top + 8, swatchSide, swatchSide);
    const QRect front(width() / 2 - swatchSide / 2 - 6, top, swatchSide, swatchSide);
    for (const auto &[box, color] : { std::pair { back, m_background }, { front, m_foreground } }) {
        painter.fillRect(box, toQColor(color));
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }

    if (hasFocus()) {
        // The pick as a small ring, and the usual focus frame around the panel.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(m_pick, 3, 3);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(m_pick, 4, 4);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void TJvGammaPanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (!gradientRect().contains(point)) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton)
        pickForeground(point);
    else if (event->button() == Qt::RightButton)
        setBackgroundColor(colorAt(point));
    else
        QWidget::mousePressEvent(event);
}
