// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarGeometry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QList<BarGeometry::Ring> rings(const QJsonArray &array)
{
    QList<BarGeometry::Ring> list;
    for (const QJsonValue &value : array) {
        const QJsonObject ring = value.toObject();
        list.append({ ring.value(u"colour"_s).toString(), ring.value(u"at"_s).toString(),
            ring.value(u"size"_s).toString() });
    }
    return list;
}

BarGeometry read()
{
    QFile file(u":/web/shared/bar-geometry.json"_s);
    const QJsonObject table = file.open(QIODevice::ReadOnly)
        ? QJsonDocument::fromJson(file.readAll()).object()
        : QJsonObject();
    // The table is built into the program: without it no bar can be written at all.
    if (table.isEmpty())
        qFatal("the bar's geometry is missing from the program's resources");

    BarGeometry geometry;
    geometry.thickness = table.value(u"thickness"_s).toInt();
    geometry.thumbMinimum = table.value(u"thumbMinimum"_s).toInt();
    const QJsonObject checker = table.value(u"checker"_s).toObject();
    geometry.checkerTile = checker.value(u"tile"_s).toInt();
    geometry.checkerFirstCell = checker.value(u"firstCell"_s).toString();
    geometry.checkerSecondCell = checker.value(u"secondCell"_s).toString();
    geometry.raisedEdge = rings(table.value(u"raisedEdge"_s).toArray());
    geometry.pressedEdge = rings(table.value(u"pressedEdge"_s).toArray());
    for (const QJsonValue &state : table.value(u"hiddenButtons"_s).toArray())
        geometry.hiddenButtons.append(state.toString());
    for (const QJsonValue &value : table.value(u"buttons"_s).toArray()) {
        const QJsonObject button = value.toObject();
        geometry.buttons.append(
            { button.value(u"state"_s).toString(), button.value(u"glyph"_s).toString(),
                button.value(u"left"_s).toInt(), button.value(u"top"_s).toInt() });
    }
    geometry.pressedShift = table.value(u"pressedShift"_s).toInt();
    const QJsonObject glyphs = table.value(u"glyphs"_s).toObject();
    for (auto it = glyphs.begin(); it != glyphs.end(); ++it) {
        QList<BarGeometry::GlyphRow> rows;
        for (const QJsonValue &row : it.value().toArray()) {
            const QJsonArray numbers = row.toArray();
            rows.append({ numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(),
                numbers.at(3).toInt() });
        }
        geometry.glyphs.insert(it.key(), rows);
    }
    return geometry;
}

} // namespace

const BarGeometry &BarGeometry::classic()
{
    static const BarGeometry geometry = read();
    return geometry;
}
