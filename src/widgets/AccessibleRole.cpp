// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleRole.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

constexpr char roleProperty[] = "quendrelAccessibleRole";
constexpr char valueProperty[] = "quendrelAccessibleValue";

class RoleAccessible final : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return widget()->property(valueProperty).toString();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && widget()->isWindow())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (role() == QAccessible::Window) {
            state.active = widget()->isActiveWindow();
            state.focusable = false;
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (canPress())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && canPress()) {
            QMetaObject::invokeMethod(widget(), "click", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    bool canPress() const
    {
        return widget()->isEnabled() && widget()->metaObject()->indexOfMethod("click()") >= 0;
    }
};

// The application as the root of the tree: its windows, leaving out the hidden windows that
// belong to no widget. Those are render targets, such as the one behind the browser's view,
// which would otherwise appear to a screen reader as an extra frame named "Offscreen".
class ApplicationAccessible final : public QAccessibleApplication
{
public:
    int childCount() const override { return int(windows().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QObjectList list = windows();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(windows().indexOf(child->object()));
    }

private:
    static QObjectList windows()
    {
        QObjectList list;
        const QWindowList all = QGuiApplication::topLevelWindows();
        for (QWindow *window : all) {
            if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
                continue;
            if (!window->isVisible() && !window->inherits("QWidgetWindow"))
                continue;
            QAccessibleInterface *root = window->accessibleRoot();
            if (root && root->object())
                list.append(root->object());
        }
        return list;
    }
};

QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    if (object == qApp && className == QLatin1StringView(qApp->metaObject()->className()))
        return new ApplicationAccessible;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(widget, QAccessible::Role(role.toInt()));
}

} // namespace

namespace AccessibleRole {

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void set(QWidget &widget, QAccessible::Role role)
{
    installFactory();
    widget.setProperty(roleProperty, int(role));
    // An interface made before (a widget announces changes while it is being built) would keep
    // the old role; the next query makes a new one.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setValue(QWidget &widget, const QString &value)
{
    if (widget.property(valueProperty).toString() == value)
        return;
    widget.setProperty(valueProperty, value);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(&widget, value);
        QAccessible::updateAccessibility(&event);
    }
}

QString plainText(const QString &hint)
{
    QString text = hint;
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text.simplified();
}

void describe(QWidget &widget, const QString &hint)
{
    widget.setAccessibleDescription(plainText(hint));
}

} // namespace AccessibleRole
