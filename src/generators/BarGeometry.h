// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <QHash>
#include <QList>
#include <QString>

// The shape of the classic 3D bar: its size, the rings of its raised and pressed edges, its
// buttons and their arrow glyphs, and the checker of its track. One table in the program's
// resources (web/shared/bar-geometry.json) holds it; the preview's script is built with the same
// table, so the preview and the export draw one bar.
struct BarGeometry
{
    // One ring of an edge: a one-pixel line in a part colour, as a background layer placed
    // `at` a position with a `size` (CSS background-position and background-size).
    struct Ring
    {
        QString colour;
        QString at;
        QString size;
    };
    // One row of an arrow glyph: x, y, width and height in pixels within the glyph's box.
    using GlyphRow = std::array<int, 4>;
    struct Button
    {
        QString state;
        QString glyph;
        int left = 0;
        int top = 0;
    };

    int thickness = 0;
    int thumbMinimum = 0;
    int checkerTile = 0;
    QString checkerFirstCell;
    QString checkerSecondCell;
    QList<Ring> raisedEdge;
    QList<Ring> pressedEdge;
    QStringList hiddenButtons;
    QList<Button> buttons;
    int pressedShift = 0;

    // The rows of the arrow glyph by the direction it points: "up", "down", "left", "right".
    QHash<QString, QList<GlyphRow>> glyphs;

    // The table as the program's resources hold it, read once.
    static const BarGeometry &classic();
};
