// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignChecksRoom.h"

#include "AccessibleRole.h"
#include "FocusMarks.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Room for the focus mark round the lines.
constexpr int markWidth = 2;

} // namespace

DesignChecksRoom::DesignChecksRoom(QLabel *label, QWidget *parent)
    : QScrollArea(parent)
    , m_label(label)
{
    setObjectName(u"DesignChecksRoom"_s);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(markWidth, markWidth, markWidth, markWidth);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setAutoFillBackground(false);
    setWidget(m_label);
    viewport()->setAutoFillBackground(false);

    // Read from here, where the focus comes; the label only draws what it says.
    setAccessibleName(u"Design checks"_s);
    AccessibleRole::set(*this, QAccessible::StaticText);
    AccessibleRole::setLeaf(*this);
    setWarnings({});
    fitToLines();
}

QString DesignChecksRoom::spokenText(const QStringList &warnings)
{
    return warnings.isEmpty() ? u"No warnings"_s : warnings.join(u' ');
}

void DesignChecksRoom::setWarnings(const QStringList &warnings)
{
    const QString text = warnings.join(u'\n');
    if (m_label->text() == text && !accessibleDescription().isEmpty())
        return;
    m_warnings = warnings;
    m_label->setText(text);
    // A description change is what a screen reader is told of.
    setAccessibleDescription(spokenText(warnings));
    m_label->setAccessibleName(accessibleName());
    m_label->setAccessibleDescription(accessibleDescription());
    verticalScrollBar()->setValue(0);
}

void DesignChecksRoom::fitToLines()
{
    const int line = m_label->fontMetrics().lineSpacing();
    setFixedHeight(shownLines * line + 2 * markWidth);
    verticalScrollBar()->setSingleStep(line);
}

bool DesignChecksRoom::event(QEvent *event)
{
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Paint:
        if (hasFocus()) {
            // The mark in the margin round the lines, as other controls draw theirs. The
            // margins lie between the lines and the scroll bar, which covers the room's edge.
            QPainter painter(this);
            painter.setPen(QPen(FocusMarks::markColor(palette()), 1));
            const QRect outer = viewport()->geometry().adjusted(
                -markWidth, -markWidth, markWidth - 1, markWidth - 1);
            painter.drawRect(outer);
            painter.drawRect(outer.adjusted(1, 1, -1, -1));
        }
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        fitToLines();
        break;
    default:
        break;
    }
    return handled;
}

void DesignChecksRoom::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        return;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        return;
    default:
        QScrollArea::keyPressEvent(event);
    }
}

void DesignChecksRoom::focusInEvent(QFocusEvent *event)
{
    QScrollArea::focusInEvent(event);
    update();
}

void DesignChecksRoom::focusOutEvent(QFocusEvent *event)
{
    QScrollArea::focusOutEvent(event);
    update();
}
