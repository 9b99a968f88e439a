// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>

// A screen reader on the accessibility bus, as the program sees one: a listener for AT-SPI
// events registered with the registry. While one is registered, Qt's bridge hands every key
// pressed to the registry first, and delivers it to the program once the registry has answered
// that no listener kept it, as it does while Orca runs.
class ScreenReaderListener
{
    Q_DISABLE_COPY_MOVE(ScreenReaderListener)

public:
    ScreenReaderListener()
    {
        using namespace Qt::StringLiterals;
        QDBusInterface launcher(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s,
            QDBusConnection::sessionBus());
        const QDBusReply<QString> address = launcher.call(u"GetAddress"_s);
        if (!address.isValid())
            return;
        m_connection = QDBusConnection::connectToBus(address.value(), s_name);
        QDBusMessage registration = QDBusMessage::createMethodCall(u"org.a11y.atspi.Registry"_s,
            u"/org/a11y/atspi/registry"_s, u"org.a11y.atspi.Registry"_s, u"RegisterEvent"_s);
        registration << u"object:state-changed:focused"_s;
        const QDBusMessage reply = m_connection.call(registration);
        m_registered = reply.type() == QDBusMessage::ReplyMessage;
        m_error = reply.errorMessage();
    }
    ~ScreenReaderListener()
    {
        m_connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(s_name);
    }

    bool isRegistered() const { return m_registered; }
    QString error() const { return m_error; }

private:
    static inline const QString s_name = QStringLiteral("screen-reader-listener");
    QDBusConnection m_connection { QString() };
    bool m_registered = false;
    QString m_error;
};

// A key that does nothing, pressed as the window system delivers keys, and seen as it reaches
// the focused widget: while a screen reader listens, the bridge holds keys and lets them go in
// the order they were pressed, so once the last one pressed has come, every earlier one has.
class KeyMarker : public QObject
{
    Q_DISABLE_COPY_MOVE(KeyMarker)

public:
    KeyMarker() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeyMarker() override { QCoreApplication::instance()->removeEventFilter(this); }

    void press()
    {
        ++m_pressed;
        QTest::keyClick(QGuiApplication::focusWindow(), s_key);
    }
    bool allArrived() const { return m_arrived == m_pressed; }
    // Presses the key and tells whether it was held on its way.
    bool pressHeld()
    {
        press();
        return !allArrived();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()
            && static_cast<QKeyEvent *>(event)->key() == s_key)
            ++m_arrived;
        return false;
    }

private:
    static constexpr Qt::Key s_key = Qt::Key_F20;
    int m_pressed = 0;
    int m_arrived = 0;
};
