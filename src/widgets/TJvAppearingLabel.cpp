// SPDX-License-Identifier: GPL-3.0-or-later
#include "TJvAppearingLabel.h"

#include "AccessibleRole.h"

#include <QEasingCurve>
#include <QLabel>
#include <QShowEvent>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

TJvAppearingLabel::TJvAppearingLabel(const QString &text, Direction direction, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_direction(direction)
    , m_label(new QLabel(text, this))
    , m_animation(new QVariantAnimation(this))
{
    m_label->setTextFormat(Qt::PlainText);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(slideMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setProgress(value.toReal()); });
    setSizePolicy(m_label->sizePolicy());
    // One static text for a screen reader, on one line; the moving label inside is only its
    // picture.
    AccessibleRole::set(*this, QAccessible::StaticText);
    AccessibleRole::setLeaf(*this);
    setAccessibleName(AccessibleRole::plainText(text));
    placeLabel();
}

void TJvAppearingLabel::appear()
{
    m_animation->stop();
    setProgress(0.0);
    m_animation->start();
}

QSize TJvAppearingLabel::sizeHint() const
{
    return m_label->sizeHint();
}

QSize TJvAppearingLabel::minimumSizeHint() const
{
    return m_label->sizeHint();
}

void TJvAppearingLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabel();
}

void TJvAppearingLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_appearsWhenShown && !event->spontaneous())
        appear();
}

void TJvAppearingLabel::setProgress(qreal progress)
{
    m_progress = progress;
    placeLabel();
}

void TJvAppearingLabel::placeLabel()
{
    const qreal hidden = 1.0 - m_progress;
    if (m_direction == Direction::FromRight)
        m_label->setGeometry(qRound(hidden * width()), 0, width(), height());
    else
        m_label->setGeometry(0, qRound(hidden * height()), width(), height());
    m_label->setVisible(m_progress > 0.0);
}
