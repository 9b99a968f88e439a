#include "TJvAppearingLabel.h"

#include <QEasingCurve>
#include <QLabel>
#include <QVariantAnimation>

TJvAppearingLabel::TJvAppearingLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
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
    placeLabel();
}

QString TJvAppearingLabel::text() const
{
    return m_label->text();
}

void TJvAppearingLabel::appear()
{
    m_animation->stop();
    setProgress(0.0);
    m_animation->start();
}

void TJvAppearingLabel::vanish()
{
    m_animation->stop();
    setProgress(0.0);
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

void TJvAppearingLabel::setProgress(qreal progress)
{
    m_progress = progress;
    placeLabel();
}

void TJvAppearingLabel::placeLabel()
{
    const int hiddenOffset = width();
    const int x = qRound((1.0 - m_progress) * hiddenOffset);
    m_label->setGeometry(x, 0, width(), height());
    m_label->setVisible(m_progress > 0.0);
}
