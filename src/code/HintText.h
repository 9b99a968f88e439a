#pragma once

#include <QString>

class QWidget;

// Hints (tool tips) that show their text exactly: tag names such as "<head>" would make the
// tool tip take the text for rich text and swallow them, so the text is escaped for display and
// kept as it is in the widget's "hint" property.
namespace HintText {

void apply(QWidget &widget, const QString &hint);
QString of(const QWidget &widget);

// The rich text a tool tip needs to show text unchanged, line breaks included.
QString toToolTip(const QString &hint);

} // namespace HintText
