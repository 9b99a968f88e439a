// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One named text slot of the designer: a multi-line text that generators build line by line.
// changed() fires once for every operation that really alters the text.
class CodeSlot : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CodeSlot)

public:
    explicit CodeSlot(const QStringList &initialLines = {}, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }
    void addLine(const QString &line);
    QStringList lines() const;

Q_SIGNALS:
    void changed();

private:
    QString m_text;
};
