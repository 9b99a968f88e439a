// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvGammaPanel.h"

#include "AccessibleRole.h"
#include "QtColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Shows a field of hues and lightnesses above two overlapping swatches and lets mouse and keys
// pick a colour for each. The input handlers only work out a point; pickForeground() and
// pickBackground() clamp and store it, read its colour with colorAt() and pass that to the setter,
// which updates the accessible value, repaints and emits colorsChanged(). colorAt() also fills the
// cached image, so the field shows what a pick yields. The setters leave the pick points alone: a
// colour set by the program does not move the markers.
constexpr int swatchArea = 44;
constexpr int swatchSide = 24;

} // namespace

TJvGammaPanel::TJvGammaPanel(QWidget *parent)
    : QWidget(parent)
{
    // Comes first, because gradientRect() follows from the widget's size, and the image and both
    // starting picks follow from gradientRect(). At 65 x 250 it spans (1, 1) to (63, 204).
    setFixedSize(panelWidth, panelHeight);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    AccessibleRole::set(*this, QAccessible::ColorChooser);
    renderGradient();
    // The black foreground at start sits at the dark (right) edge, the white background at the
    // light (left) one.
    m_pick = QPoint(gradientRect().right(), gradientRect().top());
    m_backPick = gradientRect().topLeft();
    updateAccessibleValue();
}

// right() and bottom() of a QRect are the last pixels inside it, so the result can be used as a
// pick as it stands.
QPoint TJvGammaPanel::clamped(const QPoint &point) const
{
    const QRect area = gradientRect();
    return QPoint(
        qBound(area.left(), point.x(), area.right()), qBound(area.top(), point.y(), area.bottom()));
}

void TJvGammaPanel::pickForeground(const QPoint &point)
{
    // Stored before the setter runs, so that slots of colorsChanged() already see the new
    // pickPoint().
    m_pick = clamped(point);
    setForegroundColor(colorAt(m_pick));
}

void TJvGammaPanel::pickBackground(const QPoint &point)
{
    m_backPick = clamped(point);
    setBackgroundColor(colorAt(m_backPick));
}

int TJvGammaPanel::pageStep() const
{
    // A gradient 204 pixels high gives 20; the lower limit of 1 keeps the Page keys moving on a
    // very low one.
    return qMax(1, qRound(gradientRect().height() / 10.0));
}

void TJvGammaPanel::keyPressEvent(QKeyEvent *event)
{
    // Number pad keys carry KeypadModifier, dropped here so that its arrows work too. Alt or Meta
    // sends the key to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool second = modifiers & Qt::ControlModifier;
    const int step = modifiers & Qt::ShiftModifier ? bigStep : smallStep;
    const QPoint from = second ? m_backPick : m_pick;
    const QRect area = gradientRect();
    QPoint to;
    switch (event->key()) {
    case Qt::Key_Left:
        to = from + QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        to = from + QPoint(step, 0);
        break;
    case Qt::Key_Up:
        to = from + QPoint(0, -step);
        break;
    case Qt::Key_Down:
        to = from + QPoint(0, step);
        break;
    case Qt::Key_PageUp:
        to = from + QPoint(0, -pageStep());
        break;
    case Qt::Key_PageDown:
        to = from + QPoint(0, pageStep());
        break;
    case Qt::Key_Home:
        to = QPoint(area.left(), from.y());
        break;
    case Qt::Key_End:
        to = QPoint(area.right(), from.y());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The target may lie outside the gradient; the pick methods clamp it. A key pressed at the
    // edge still counts as a pick and emits colorsChanged().
    event->accept();
    if (second)
        pickBackground(to);
    else
        pickForeground(to);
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

// There is no comparison with the old value: each call emits, so a slot of colorsChanged() must
// not call a setter unconditionally, or it would recurse.
void TJvGammaPanel::setForegroundColor(TColor color)
{
    m_foreground = color;
    updateAccessibleValue();
    update();
    Q_EMIT colorsChanged();
}

void TJvGammaPanel::setBackgroundColor(TColor color)
{
    m_background = color;
    updateAccessibleValue();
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
    // Dividing by the width less one makes both edges exact: on 63 columns x = 0 gives 1.0
    // (white), x = 31 gives 0.5 (full colour) and x = 62 gives 0.0 (black). A single column would
    // divide by zero, hence the fixed 0.5.
    const double lightness = area.width() > 1 ? 1.0 - double(x) / double(area.width() - 1) : 0.5;
    // Hue 1.0 is a full turn, the same red as 0.0; the cap keeps the bottom row just short of it.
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

// The image is painted unscaled, so a new size needs a new one.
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
    // The pair is centred in the strip below the gradient: (44 - 24 - 8) / 2 = 6 pixels above it,
    // so top is 204 + 1 + 6 = 211. The back box starts at (26, 219), the front one at (14, 211).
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
        // The second pick as a small square.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRect(m_backPick - QPoint(3, 3), QSize(6, 6)));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(QRect(m_backPick - QPoint(4, 4), QSize(8, 8)));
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
        pickBackground(point);
    else
        QWidget::mousePressEvent(event);
}

void TJvGammaPanel::updateAccessibleValue()
{
    // Spoken as the colours in HTML notation with where the start colour lies on the panel;
    // the number is the hue in degrees, which the Page keys step through by tenths.
    const QColor front = toQColor(m_foreground);
    const QColor back = toQColor(m_background);
    // hslHue() is -1 for black, white and greys, which would fall outside the range of 0 to 359
    // reported below.
    const int hue = qMax(0, front.hslHue());
    const int lightness = qRound(front.lightnessF() * 100);
    AccessibleRole::setValue(*this,
        QStringLiteral("Start color %1, hue %2 degrees, lightness %3%; second color %4")
            .arg(front.name().toUpper(), QString::number(hue), QString::number(lightness),
                back.name().toUpper()));
    AccessibleRole::setNumber(*this, hue, 0, 359, 36);
}
