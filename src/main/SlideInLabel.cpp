#include "SlideInLabel.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QShowEvent>

using namespace Qt::StringLiterals;

SlideInLabel::SlideInLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_slide(new QPropertyAnimation(this, "slideOffset", this))
{
    m_slide->setDuration(400);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    setAccessibleName(displayText());
}

QString SlideInLabel::displayText() const
{
    QString shown = m_text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    return shown.trimmed();
}

void SlideInLabel::setSlideOffset(int offset)
{
    m_slideOffset = offset;
    update();
}

bool SlideInLabel::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

QSize SlideInLabel::sizeHint() const
{
    const QRect bounds = fontMetrics().boundingRect(
        QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, displayText());
    return bounds.size() + QSize(4, 4);
}

void SlideInLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    m_slide->stop();
    m_slide->setStartValue(qMax(height(), sizeHint().height()));
    m_slide->setEndValue(0);
    m_slide->start();
}

void SlideInLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(2, 2 + m_slideOffset, -2, m_slideOffset),
        Qt::AlignLeft | Qt::AlignTop, displayText());
}
