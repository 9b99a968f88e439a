// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Walks a window's accessibility tree as a screen reader reads it and lists what would trouble
// a listener: a control that takes the keyboard focus without a name or a role, and names or
// descriptions that are markup instead of plain text.
namespace AccessibilityTree {

using namespace Qt::StringLiterals;

inline bool looksLikeMarkup(const QString &text)
{
    // Tool-tip markup; tag names as text ("<head>" in a label) are what the screen shows.
    static const QRegularExpression tag(
        u"<(p|br|span|div|qt)\\b[^>]*>"_s, QRegularExpression::CaseInsensitiveOption);
    return tag.match(text).hasMatch() || text.contains(u"&lt;"_s) || text.contains(u"&gt;"_s)
        || text.contains(u"&amp;"_s);
}

inline QString describe(QAccessibleInterface *iface)
{
    QObject *object = iface->object();
    return u"%1 (%2, role %3)"_s.arg(iface->text(QAccessible::Name),
        object ? QString::fromLatin1(object->metaObject()->className()) : u"?"_s,
        QString::number(int(iface->role())));
}

inline void collect(QAccessibleInterface *iface, QStringList &faults, int depth)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    const QString name = iface->text(QAccessible::Name);
    const QString description = iface->text(QAccessible::Description);
    // A widget that hands its focus to another (a browser to its inner view) is no stop itself.
    auto *widget = qobject_cast<QWidget *>(iface->object());
    const bool handsOn = widget && widget->focusProxy();
    if (state.focusable && !state.invisible && !state.disabled && !handsOn) {
        if (name.trimmed().isEmpty())
            faults.append(u"no name: "_s + describe(iface));
        const QAccessible::Role role = iface->role();
        if (role == QAccessible::NoRole || role == QAccessible::Client)
            faults.append(u"no role: "_s + describe(iface));
    }
    if (looksLikeMarkup(name))
        faults.append(u"markup in name: "_s + describe(iface));
    if (looksLikeMarkup(description))
        faults.append(u"markup in description: "_s + describe(iface) + u": "_s + description);
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), faults, depth + 1);
}

// Every fault found under the window; empty when a screen reader can name every control.
inline QStringList faults(QWidget *window)
{
    QStringList found;
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    if (!root) {
        found.append(u"no accessible interface for the window"_s);
        return found;
    }
    const QAccessible::Role role = root->role();
    if (role != QAccessible::Window && role != QAccessible::Dialog)
        found.append(u"window role is "_s + QString::number(int(role)));
    if (root->text(QAccessible::Name).isEmpty())
        found.append(u"window has no name"_s);
    collect(root, found, 0);
    return found;
}

// What a screen reader says for the widget that has the focus: its name, or the name of the
// nearest named widget it belongs to (a browser's inner view).
inline QString focusName()
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (iface && !iface->text(QAccessible::Name).isEmpty())
            return iface->text(QAccessible::Name);
    }
    return QString();
}

// Presses the key (Tab or Backtab) on the focus widget and waits for the focus to move. In a
// code pane, where Tab is text, the key to leave is Ctrl+Tab.
inline bool pressAndWaitForFocusMove(Qt::Key key)
{
    QWidget *before = QApplication::focusWidget();
    if (!before)
        return false;
    const bool codePane = before->inherits("QsciScintillaBase");
    QTest::keyClick(before, key, codePane ? Qt::ControlModifier : Qt::NoModifier);
    return QTest::qWaitFor([before] { return QApplication::focusWidget() != before; }, 2000);
}

// The window's controls in Tab order from the one that has the focus, by the names a screen
// reader says, until the focus comes back round to where it started. A control that keeps the
// focus (a trap) or a walk that never comes back is reported as "(stuck)".
inline QStringList tabWalk(Qt::Key key = Qt::Key_Tab, int limit = 80)
{
    QWidget *start = QApplication::focusWidget();
    QStringList names { focusName() };
    for (int i = 0; i < limit; ++i) {
        if (!pressAndWaitForFocusMove(key)) {
            // The only control of its window keeps the focus; any other one is a trap.
            if (i == 0 && QApplication::focusWidget() == start)
                return names;
            names.append(u"(stuck)"_s);
            return names;
        }
        if (QApplication::focusWidget() == start)
            return names;
        names.append(focusName());
    }
    names.append(u"(stuck)"_s);
    return names;
}

// A caption as the screen shows it: the mnemonic marker is not drawn ("&Close" shows "Close").
inline QString shownText(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        shown.append(caption.at(i));
    }
    return shown;
}

} // namespace AccessibilityTree
