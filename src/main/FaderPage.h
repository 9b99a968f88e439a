// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FaderEffect.h"

#include <array>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TJvGammaPanel;
class TJvSpinEdit;

// The Fader page: the ten presets, the gradient picker for the start colour and the four
// numeric fields behind "Manual Settings", which start hidden.
class FaderPage : public QWidget, public FaderInputs
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FaderPage)

public:
    explicit FaderPage(QWidget *parent = nullptr);

    QString fieldText(FaderField field) const override;
    void setFieldText(FaderField field, const QString &text) override;
    void setHtmlText(const QString &text) override;
    QString decimalText() const override;
    void setDecimalText(const QString &text) override;
    bool isManualControlVisible(int index) const override;
    void setManualControlVisible(int index, bool visible) override;

    TJvSpinEdit *field(FaderField field) const;
    TJvGammaPanel *gammaPanel() const { return m_gammaPanel; }
    QLineEdit *htmlTextField() const { return m_htmlText; }
    QLineEdit *decimalTextField() const { return m_decimalText; }

Q_SIGNALS:
    void fieldChanged();
    void presetChosen(const FaderPreset &preset);
    void gradientChanged();

private:
    QWidget *manualControl(int index) const;

    std::array<TJvSpinEdit *, 4> m_fields {};
    std::array<QLabel *, 4> m_fieldLabels {};
    QLineEdit *m_htmlText = nullptr;
    QLineEdit *m_decimalText = nullptr;
    QCheckBox *m_manualSettings = nullptr;
    TJvGammaPanel *m_gammaPanel = nullptr;
};
