// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

// A label that starts out of sight and slides into its place when told to appear, from the
// right or from below. It keeps its place in the layout all the time; only the text moves,
// clipped by the label's own area.
class TJvAppearingLabel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvAppearingLabel)

public:
    enum class Direction { FromRight, FromBelow };

    static constexpr int slideMilliseconds = 450;

    explicit TJvAppearingLabel(const QString &text, QWidget *parent = nullptr)
        : TJvAppearingLabel(text, Direction::FromRight, parent)
    { }
    TJvAppearingLabel(const QString &text, Direction direction, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QLabel &label() { return *m_label; }

    // Hides the text and slides it in.
    void appear();
    // True once the text has reached its place.
    bool hasAppeared() const { return m_progress >= 1.0; }

    // Slides in again each time the label is shown (as its page comes up), instead of only
    // when appear() is called.
    void setAppearsWhenShown(bool appears) { m_appearsWhenShown = appears; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setProgress(qreal progress);
    void placeLabel();

    QString m_text;
    Direction m_direction;
    QLabel *m_label;
    QVariantAnimation *m_animation;
    qreal m_progress = 0.0;
    bool m_appearsWhenShown = false;
};
