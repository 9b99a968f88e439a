// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleRole.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

constexpr char roleProperty[] = "quendrelAccessibleRole";
constexpr char valueProperty[] = "quendrelAccessibleValue";
// The number, minimum, maximum and step of a widget with a value interface.
constexpr char numberProperty[] = "quendrelAccessibleNumber";
// A node whose children say nothing of their own (they show its text).
constexpr char leafProperty[] = "quendrelAccessibleLeaf";

class RoleAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && widget()->property(numberProperty).isValid())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override
    {
        return widget()->property(leafProperty).toBool() ? 0 : QAccessibleWidget::childCount();
    }

    QAccessibleInterface *child(int index) const override
    {
        return widget()->property(leafProperty).toBool() ? nullptr
                                                         : QAccessibleWidget::child(index);
    }

    QVariant currentValue() const override { return number(0); }
    void setCurrentValue(const QVariant &) override { }
    QVariant minimumValue() const override { return number(1); }
    QVariant maximumValue() const override { return number(2); }
    QVariant minimumStepSize() const override { return number(3); }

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
    QVariant number(int index) const
    {
        const QVariantList numbers = widget()->property(numberProperty).toList();
        return numbers.value(index);
    }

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
    if (!role.isValid()) {
        // A frame inside a window is a panel; Qt would say "frame", which a screen reader takes
        // for a window of its own.
        if (className == QLatin1StringView("QFrame") && !widget->isWindow())
            return new RoleAccessible(widget, QAccessible::Pane);
        return nullptr;
    }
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
    QAccessibleValueChangeEvent event(&widget, value);
    QAccessible::updateAccessibility(&event);
}

void setNumber(QWidget &widget, double value, double minimum, double maximum, double step)
{
    const QVariantList numbers { value, minimum, maximum, step };
    if (widget.property(numberProperty).toList() == numbers)
        return;
    widget.setProperty(numberProperty, numbers);
    QAccessibleValueChangeEvent event(&widget, value);
    QAccessible::updateAccessibility(&event);
}

void setLeaf(QWidget &widget)
{
    installFactory();
    widget.setProperty(leafProperty, true);
}

QString plainText(const QString &hint)
{
    QString text = hint;
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text.simplified();
}

QString readableCaption(const QString &caption)
{
    static const QRegularExpression modeName(u"<([A-Z][A-Za-z0-9 ]*)>"_s);
    QString text = plainText(caption);
    text.replace(modeName, u"\\1"_s);
    return text;
}

void nameCaptions(QWidget &window)
{
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->accessibleName().isEmpty() || widget->window() != &window)
            continue;
        QString caption;
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->buddy())
            caption = label->text();
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            caption = box->title();
        const QString readable = readableCaption(caption);
        if (readable != caption)
            widget->setAccessibleName(readable);
    }
}

void describe(QWidget &widget, const QString &hint)
{
    widget.setAccessibleDescription(plainText(hint));
}

} // namespace AccessibleRole
