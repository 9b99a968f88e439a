// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <QComboBox>

class TJvColorDialog;

// A fixed colour list: the twenty standard colours, colours added later as "New Color ", and
// "(Other...)" last, which opens a colour dialog of the list's own. Each entry is drawn as a
// swatch and the colour value as "0x" + six hex digits in the value's own (blue-green-red) order.
//
// changed() is the list's change event: it comes when the user picks a colour other than the
// current value, and when the program sets the value to a colour that is already in the list.
//
// The mouse wheel changes the value only while the list has the keyboard focus. A screen reader
// hears the list's label as its name and the chosen entry's name ("Gray", "#1E84B2") as its
// value, announced as it changes.
class TJvColorComboBox : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJvColorComboBox)

public:
    static constexpr int swatchWidth = 21;
    static constexpr int defaultDropDownWidth = 145;

    explicit TJvColorComboBox(QWidget *parent = nullptr);

    TColor colorValue() const { return m_colorValue; }
    // Program side: selects the colour's entry and raises changed(), or adds a "New Color "
    // entry without raising it. Nothing happens when the value is already set and shown.
    void setColorValue(TColor color);

    int dropDownWidth() const { return m_dropDownWidth; }
    void setDropDownWidth(int width);

    int otherIndex() const { return count() - 1; }
    bool isColorEntry(int index) const;
    TColor itemColor(int index) const;

    // The dialog behind "(Other...)"; each list has its own.
    TJvColorDialog &otherDialog();

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QString valueText(TColor color);
    // What a screen reader says for an entry: its item text, or for a colour added later its
    // HTML colour ("#1E84B2").
    QString spokenText(int index) const;
    static QString htmlColorName(TColor color);
    static QString otherText();
    static QString newColorText();

public Q_SLOTS:
    // Opens the list, as a press of its accessible action does.
    void click();

Q_SIGNALS:
    void changed();
    // The colour of the "(Other...)" dialog as it opens and as it moves, before OK or cancel;
    // then the dialog closed (after the value was set on OK).
    void otherColorFollowed(TColor color);
    void otherDialogClosed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void userSelected(int index);
    void updateAccessibleValue();
    void runOtherDialog();
    int insertColor(TColor color);
    int findColor(TColor color) const;

    TColor m_colorValue = clBlack;
    // The entry that showed the value before the user opened "(Other...)".
    int m_shownIndex = -1;
    int m_dropDownWidth = defaultDropDownWidth;
    // The list was opened, and "(Other...)" chosen from it since.
    bool m_listShown = false;
    bool m_otherChosenFromList = false;
    TJvColorDialog *m_otherDialog = nullptr;
};
