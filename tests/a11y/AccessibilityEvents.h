// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

// What a screen reader is told while it lives: every accessibility event, with the object it is
// about and, for a value change, the value. One at a time.
class AccessibilityEvents
{
    Q_DISABLE_COPY_MOVE(AccessibilityEvents)

public:
    struct Event
    {
        QAccessible::Event type;
        QPointer<QObject> object;
        QVariant value;
    };

    AccessibilityEvents()
    {
        s_current = this;
        QAccessible::installUpdateHandler(&AccessibilityEvents::record);
    }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        s_current = nullptr;
    }

    void clear() { m_events.clear(); }

    QList<Event> about(const QObject *object, QAccessible::Event type) const
    {
        QList<Event> found;
        for (const Event &event : m_events) {
            if (event.object == object && event.type == type)
                found.append(event);
        }
        return found;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        if (!s_current)
            return;
        QVariant value;
        if (event->type() == QAccessible::ValueChanged)
            value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
        s_current->m_events.append({ event->type(), event->object(), value });
    }

    static inline AccessibilityEvents *s_current = nullptr;
    QList<Event> m_events;
};
