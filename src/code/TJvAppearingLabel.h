#pragma once

#include <QWidget>

class QLabel;
class QVariantAnimation;

// A label that starts out of sight and slides into its place when told to appear. It keeps its
// place in the layout all the time; only the text moves, clipped by the label's own area.
class TJvAppearingLabel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvAppearingLabel)

public:
    static constexpr int slideMilliseconds = 450;

    explicit TJvAppearingLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const;
    QLabel &label() { return *m_label; }

    // Hides the text and slides it in from the right.
    void appear();
    // Hides the text at once, as before the first appearance.
    void vanish();
    // True once the text has reached its place.
    bool hasAppeared() const { return m_progress >= 1.0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setProgress(qreal progress);
    void placeLabel();

    QLabel *m_label;
    QVariantAnimation *m_animation;
    qreal m_progress = 0.0;
};
