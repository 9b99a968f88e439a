// SPDX-License-Identifier: GPL-3.0-or-later
#include "HintText.h"

#include "AccessibleRole.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace HintText {

static constexpr char hintProperty[] = "hint";

QString toToolTip(const QString &hint)
{
    QString escaped = hint.toHtmlEscaped();
    escaped.replace(u"\r\n"_s, u"<br>"_s);
    escaped.replace(u'\n', u"<br>"_s);
    escaped.replace(u'\r', u"<br>"_s);
    return u"<p style=\"white-space:pre\">"_s + escaped + u"</p>"_s;
}

void apply(QWidget &widget, const QString &hint)
{
    widget.setProperty(hintProperty, hint);
    widget.setToolTip(toToolTip(hint));
    // A screen reader reads the hint itself, not the tool tip's markup.
    AccessibleRole::describe(widget, hint);
}

void apply(QAction &action, const QString &hint)
{
    action.setProperty(hintProperty, hint);
    action.setToolTip(toToolTip(hint));
}

QString of(const QWidget &widget)
{
    return widget.property(hintProperty).toString();
}

QString of(const QAction &action)
{
    return action.property(hintProperty).toString();
}

} // namespace HintText
