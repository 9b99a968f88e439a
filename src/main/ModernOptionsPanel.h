#pragma once

#include "ModernOptions.h"

#include <functional>
#include <optional>
#include <QColor>
#include <QGroupBox>
#include <QList>

class DesignSession;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The "Modern options" group beside the modern preview: how the modern code draws the design
// (which elements, look, width, thumb colours, gutter, a dark design) and the one-click fix of
// the pair Firefox shows. Each change goes to the design session; a selector is sent only once
// a browser's parser took it, and a refused one is named in place.
class ModernOptionsPanel : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModernOptionsPanel)

public:
    // Asks a browser whether `selector` is a selector list it takes; answers through `done`,
    // perhaps later.
    using SelectorCheck
        = std::function<void(const QString &selector, std::function<void(bool valid)> done)>;
    // Asks for a colour, starting from `initial`; none when the author cancels.
    using ColorAsker = std::function<std::optional<QColor>(const QColor &initial)>;

    ModernOptionsPanel(DesignSession &session, SelectorCheck checkSelector, QWidget *parent);
    ~ModernOptionsPanel() override;

    // Tests answer for the colour dialog.
    void setColorAsker(ColorAsker asker) { m_askColor = std::move(asker); }

    QComboBox *scopeBox() const { return m_scope; }
    QLineEdit *selectorField() const { return m_selector; }
    QLabel *selectorMessage() const { return m_selectorMessage; }
    QComboBox *lookBox() const { return m_look; }
    QComboBox *widthBox() const { return m_width; }
    QSpinBox *pixelsBox() const { return m_pixels; }
    QSpinBox *radiusBox() const { return m_radius; }
    QCheckBox *hoverBox() const { return m_hover; }
    QCheckBox *pressedBox() const { return m_pressed; }
    QCheckBox *gutterBox() const { return m_gutter; }
    QCheckBox *darkBox() const { return m_dark; }
    QComboBox *schemeBox() const { return m_scheme; }
    QPushButton *firefoxButton() const { return m_firefoxButton; }
    QLabel *firefoxLabel() const { return m_firefoxLabel; }

    // The group's controls in Tab order, top to bottom.
    QList<QWidget *> tabOrder() const;

    // Shows what the session holds now (a new design may change the Firefox offer).
    void refresh();

private:
    void optionsEdited();
    void selectorEdited();
    void apply(const ModernOptions &options);
    void refuseSelector(const QString &why);
    void schemeChosen(int index);
    void chooseColor(std::optional<WebRgb> &target, QCheckBox *box);
    ModernOptions optionsFromControls() const;
    void updateEnabled();

    DesignSession &m_session;
    SelectorCheck m_checkSelector;
    ColorAsker m_askColor;
    // The colours under the pointer and held down, as last chosen (kept while unticked).
    std::optional<WebRgb> m_hoverColor;
    std::optional<WebRgb> m_pressedColor;
    // Each selector check answers with its number; only the latest one counts.
    int m_selectorRequest = 0;

    QComboBox *m_scope;
    QLineEdit *m_selector;
    QLabel *m_selectorMessage;
    QComboBox *m_look;
    QComboBox *m_width;
    QSpinBox *m_pixels;
    QSpinBox *m_radius;
    QCheckBox *m_hover;
    QCheckBox *m_pressed;
    QCheckBox *m_gutter;
    QCheckBox *m_dark;
    QComboBox *m_scheme;
    QLabel *m_firefoxLabel;
    QPushButton *m_firefoxButton;
};
