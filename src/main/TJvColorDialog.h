// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <functional>
#include <QColorDialog>

// The colour dialog of the designer: Qt's own (non-native) dialog, fully shown, that remembers
// the colour last chosen and opens at it the next time.
class TJvColorDialog : public QColorDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvColorDialog)

public:
    explicit TJvColorDialog(QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }

    // Runs the dialog modally from color(); on OK keeps the chosen colour and returns true.
    // `follow`, when given, is told the dialog's colour as it opens and whenever it moves.
    bool execute(const std::function<void(TColor)> &follow = {});

    // Sets the sixteen custom colour slots of every colour dialog to white.
    static void resetCustomColors();

private:
    TColor m_color = clSilver;
};
