#pragma once

#include <QWidget>

class QPropertyAnimation;

// A multi-line label that slides into place from below each time it is shown.
class SlideInLabel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideInLabel)
    Q_PROPERTY(int slideOffset READ slideOffset WRITE setSlideOffset)

public:
    explicit SlideInLabel(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }

    int slideOffset() const { return m_slideOffset; }
    void setSlideOffset(int offset);
    bool isSliding() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString displayText() const;

    QString m_text;
    int m_slideOffset = 0;
    QPropertyAnimation *m_slide = nullptr;
};
