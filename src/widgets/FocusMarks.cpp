// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusMarks.h"

#include "Contrast.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

class FocusMarkStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect) {
            drawMark(option->rect, option->palette, painter);
            return;
        }
        if (element == PE_PanelButtonCommand) {
            // Enter runs the focused button alone; a button without the focus draws no
            // default frame, which would look like a second focus.
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                QStyleOptionButton plain = *button;
                if (!(plain.state & State_HasFocus))
                    plain.features &= ~QStyleOptionButton::DefaultButton;
                else
                    plain.state |= State_KeyboardFocusChange;
                QProxyStyle::drawPrimitive(element, &plain, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (!(option->state & State_HasFocus))
            return;
        // Buttons show their focus by a frame of the panel only; the mark goes inside it. A
        // tab's label draws the base style's own focus frame, which shows only after a key
        // moved the focus; the mark goes where that frame would be.
        if (element == CE_PushButton)
            drawMark(option->rect.adjusted(3, 3, -3, -3), option->palette, painter);
        else if (element == CE_TabBarTabLabel)
            drawMark(option->rect.adjusted(3, 3, -3, -2), option->palette, painter);
    }

private:
    static void drawMark(const QRect &rect, const QPalette &palette, QPainter *painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(FocusMarks::markColor(palette), 1));
        const QRect outer = rect.adjusted(0, 0, -1, -1);
        painter->drawRect(outer);
        if (outer.width() > 4 && outer.height() > 4)
            painter->drawRect(outer.adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

namespace FocusMarks {

void install()
{
    if (dynamic_cast<FocusMarkStyle *>(QApplication::style()))
        return;
    // A fresh base of the same kind: the application deletes its present style when it
    // takes the new one.
    QApplication::setStyle(
        new FocusMarkStyle(QStyleFactory::create(QApplication::style()->name())));
}

QColor markColor(const QPalette &palette)
{
    // The desktop's highlight, darkened (or lightened) until it stands out from both the
    // window and the buttons it is drawn over.
    const QColor window = palette.color(QPalette::Window);
    const QColor button = palette.color(QPalette::Button);
    QColor mark = Contrast::standingOut(palette.color(QPalette::Highlight), window, 3.5);
    if (Contrast::ratio(mark, button) < 3.0)
        mark = Contrast::standingOut(mark, button, 3.5);
    return mark;
}

} // namespace FocusMarks
