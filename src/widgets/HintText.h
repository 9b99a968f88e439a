// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QWidget;

// Hints (tool tips) that show their text exactly: tag names such as "<head>" would make the
// tool tip take the text for rich text and swallow them, so the text is escaped for display and
// kept as it is in the widget's or action's "hint" property.
namespace HintText {

void apply(QWidget &widget, const QString &hint);
void apply(QAction &action, const QString &hint);
QString of(const QWidget &widget);
QString of(const QAction &action);

// The rich text a tool tip needs to show text unchanged, line breaks included.
QString toToolTip(const QString &hint);

} // namespace HintText
