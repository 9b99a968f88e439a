#include "ModernOptionsPanel.h"

#include "ColorRow.h"
#include "DesignSession.h"
#include "TJvColorComboBox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace {

QComboBox *choices(const QStringList &items, const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItems(items);
    box->setAccessibleName(name);
    return box;
}

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ModernOptionsPanel::ModernOptionsPanel(
    DesignSession &session, SelectorCheck checkSelector, QWidget *parent)
    : QGroupBox(u"Modern options"_s, parent)
    , m_session(session)
    , m_checkSelector(std::move(checkSelector))
    , m_scope(choices({ u"the page and every scrolling element"_s, u"the page only"_s,
                          u"the elements of a selector"_s },
          u"Apply to"_s, this))
    , m_selector(new QLineEdit(this))
    , m_selectorMessage(new QLabel(this))
    , m_look(choices({ u"Classic 3D"_s, u"Flat"_s }, u"Look"_s, this))
    , m_width(choices({ u"standard"_s, u"thin"_s, u"pixels"_s }, u"Bar width"_s, this))
    , m_pixels(new QSpinBox(this))
    , m_radius(new QSpinBox(this))
    , m_hover(new QCheckBox(u"Own thumb colour under the pointer"_s, this))
    , m_pressed(new QCheckBox(u"Own thumb colour while pressed"_s, this))
    , m_gutter(new QCheckBox(u"Keep the gutter (scrollbar-gutter: stable)"_s, this))
    , m_dark(new QCheckBox(u"Design for dark colour schemes"_s, this))
    , m_scheme(choices({ u"Edit the light design"_s, u"Edit the dark design"_s },
          u"Design being edited"_s, this))
    , m_firefoxLabel(new QLabel(this))
    , m_firefoxButton(new QPushButton(this))
{
    setObjectName(u"ModernOptions"_s);
    m_askColor = [this](const QColor &initial) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, window());
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    };

    m_selector->setObjectName(u"ModernSelector"_s);
    m_selector->setPlaceholderText(u".sidebar, pre"_s);
    m_selector->setAccessibleName(u"Selector"_s);
    m_selector->setToolTip(u"A selector list, as in a style sheet; Enter applies it"_s);
    m_selectorMessage->setObjectName(u"ModernSelectorMessage"_s);
    m_selectorMessage->setTextFormat(Qt::PlainText);
    m_selectorMessage->setWordWrap(true);
    m_selectorMessage->setAccessibleName(u"Selector message"_s);
    m_selectorMessage->hide();
    QPalette warning = m_selectorMessage->palette();
    warning.setColor(QPalette::WindowText, QColor(0x99, 0x33, 0x00));
    m_selectorMessage->setPalette(warning);

    m_pixels->setRange(ModernOptions::minimumPixels, ModernOptions::maximumPixels);
    m_pixels->setValue(ModernOptions().pixels);
    m_pixels->setSuffix(u" px"_s);
    m_pixels->setAccessibleName(u"Bar width in pixels"_s);
    m_radius->setRange(0, ModernOptions::maximumCornerRadius);
    m_radius->setValue(ModernOptions().cornerRadius);
    m_radius->setSuffix(u" px"_s);
    m_radius->setAccessibleName(u"Thumb corner radius"_s);
    m_hover->setAccessibleName(u"Own thumb colour under the pointer"_s);
    m_hover->setToolTip(u"Unticked, the Flat thumb is shaded from its face"_s);
    m_pressed->setAccessibleName(u"Own thumb colour while pressed"_s);
    m_pressed->setToolTip(m_hover->toolTip());
    m_gutter->setAccessibleName(u"Keep the gutter"_s);
    m_gutter->setToolTip(
        u"Reserve the bar's room, so that the page does not move when a bar appears"_s);
    m_dark->setAccessibleName(u"Design for dark colour schemes"_s);
    m_dark->setToolTip(u"A second set of the mode's colours for visitors with a dark colour "
                       u"scheme (prefers-color-scheme: dark)"_s);
    m_firefoxLabel->setTextFormat(Qt::PlainText);
    m_firefoxLabel->setWordWrap(true);
    m_firefoxLabel->setAccessibleName(u"Firefox track"_s);
    m_firefoxButton->setObjectName(u"FirefoxTrackButton"_s);

    auto *width = new QHBoxLayout;
    width->setContentsMargins(0, 0, 0, 0);
    width->addWidget(m_width, 1);
    width->addWidget(m_pixels);
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(caption(u"Apply to:"_s, m_scope, this), m_scope);
    form->addRow(caption(u"Selector:"_s, m_selector, this), m_selector);
    form->addRow(m_selectorMessage);
    form->addRow(caption(u"Look:"_s, m_look, this), m_look);
    form->addRow(caption(u"Width:"_s, m_width, this), width);
    form->addRow(caption(u"Corner radius:"_s, m_radius, this), m_radius);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(2);
    layout->addLayout(form);
    layout->addWidget(m_hover);
    layout->addWidget(m_pressed);
    layout->addWidget(m_gutter);
    layout->addWidget(m_dark);
    layout->addWidget(m_scheme);
    layout->addWidget(m_firefoxLabel);
    layout->addWidget(m_firefoxButton);

    const auto edited = [this] { optionsEdited(); };
    connect(m_scope, &QComboBox::currentIndexChanged, this, edited);
    connect(m_look, &QComboBox::currentIndexChanged, this, edited);
    connect(m_width, &QComboBox::currentIndexChanged, this, edited);
    connect(m_pixels, &QSpinBox::valueChanged, this, edited);
    connect(m_radius, &QSpinBox::valueChanged, this, edited);
    connect(m_gutter, &QCheckBox::toggled, this, edited);
    connect(m_dark, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_scheme->setCurrentIndex(0);
        optionsEdited();
    });
    connect(m_selector, &QLineEdit::editingFinished, this, &ModernOptionsPanel::selectorEdited);
    connect(m_hover, &QCheckBox::clicked, this, [this] { chooseColor(m_hoverColor, m_hover); });
    connect(
        m_pressed, &QCheckBox::clicked, this, [this] { chooseColor(m_pressedColor, m_pressed); });
    connect(m_scheme, &QComboBox::activated, this, &ModernOptionsPanel::schemeChosen);
    connect(m_firefoxButton, &QPushButton::clicked, this,
        [this] { m_session.acceptFirefoxTrackOffer(); });
    connect(&m_session, &DesignSession::modernCodeChanged, this, &ModernOptionsPanel::refresh);
    updateEnabled();
    refresh();
}

ModernOptionsPanel::~ModernOptionsPanel() = default;

QList<QWidget *> ModernOptionsPanel::tabOrder() const
{
    return { m_scope, m_selector, m_look, m_width, m_pixels, m_radius, m_hover, m_pressed, m_gutter,
        m_dark, m_scheme, m_firefoxButton };
}

ModernOptions ModernOptionsPanel::optionsFromControls() const
{
    ModernOptions options = m_session.modernOptions();
    options.scope = ModernOptions::Scope(m_scope->currentIndex());
    options.selector = m_selector->text().trimmed();
    options.look = ModernOptions::Look(m_look->currentIndex());
    options.width = ModernOptions::Width(m_width->currentIndex());
    options.pixels = m_pixels->value();
    options.cornerRadius = m_radius->value();
    options.hover = m_hover->isChecked() ? m_hoverColor : std::nullopt;
    options.pressed = m_pressed->isChecked() ? m_pressedColor : std::nullopt;
    options.stableGutter = m_gutter->isChecked();
    options.darkScheme = m_dark->isChecked();
    return options;
}

void ModernOptionsPanel::updateEnabled()
{
    const bool selector = m_scope->currentIndex() == int(ModernOptions::Scope::Selector);
    m_selector->setEnabled(selector);
    if (!selector)
        m_selectorMessage->hide();
    m_pixels->setEnabled(m_width->currentIndex() == int(ModernOptions::Width::Pixels));
    m_radius->setEnabled(m_look->currentIndex() == int(ModernOptions::Look::Flat));
    m_scheme->setEnabled(m_dark->isChecked());
}

void ModernOptionsPanel::optionsEdited()
{
    updateEnabled();
    const ModernOptions options = optionsFromControls();
    if (options.scope == ModernOptions::Scope::Selector) {
        // The selector is checked before any of it is written; until then the code keeps the
        // scope it had.
        if (options.selector.isEmpty()) {
            refuseSelector(u"Type a selector, such as .sidebar, pre, and press Enter."_s);
            return;
        }
        selectorEdited();
        return;
    }
    if (m_dark->isChecked() == false && m_session.editedScheme() == DesignSession::Scheme::Dark)
        schemeChosen(0);
    apply(options);
}

void ModernOptionsPanel::apply(const ModernOptions &options)
{
    m_session.setModernOptions(options);
}

void ModernOptionsPanel::refuseSelector(const QString &why)
{
    m_selectorMessage->setText(why);
    m_selectorMessage->show();
    m_selector->setAccessibleDescription(why);
}

void ModernOptionsPanel::selectorEdited()
{
    if (m_scope->currentIndex() != int(ModernOptions::Scope::Selector))
        return;
    const ModernOptions options = optionsFromControls();
    const QString selector = options.selector;
    if (selector.isEmpty()) {
        refuseSelector(u"Type a selector, such as .sidebar, pre, and press Enter."_s);
        return;
    }
    if (!ModernOptions::selectorIsWritable(selector)) {
        refuseSelector(u"\"%1\" cannot be written as a selector: braces, semicolons, comments, "
                       u"pseudo-elements, at-rules and markup have no place in it. The code "
                       u"keeps its scope."_s.arg(selector));
        return;
    }
    const int request = ++m_selectorRequest;
    const auto done = [this, request, selector](bool valid) {
        if (request != m_selectorRequest)
            return;
        if (!valid) {
            refuseSelector(u"\"%1\" is not a selector the browser accepts. The code keeps its "
                           u"scope."_s.arg(selector));
            return;
        }
        m_selectorMessage->hide();
        m_selector->setAccessibleDescription(QString());
        ModernOptions checked = optionsFromControls();
        checked.selector = selector;
        apply(checked);
    };
    if (m_checkSelector)
        m_checkSelector(selector, done);
    else
        done(true);
}

void ModernOptionsPanel::chooseColor(std::optional<WebRgb> &target, QCheckBox *box)
{
    if (box->isChecked()) {
        const QColor initial = target ? QColor::fromRgb(QRgb(*target)) : QColor(Qt::gray);
        const std::optional<QColor> chosen = m_askColor ? m_askColor(initial) : std::nullopt;
        if (!chosen) {
            box->setChecked(false);
            return;
        }
        target = WebRgb(chosen->rgb() & 0xFFFFFF);
    }
    optionsEdited();
}

void ModernOptionsPanel::schemeChosen(int index)
{
    const auto scheme = index == 1 ? DesignSession::Scheme::Dark : DesignSession::Scheme::Light;
    m_session.editScheme(scheme, [](ColorInput &input, TColor color) {
        if (auto *row = dynamic_cast<ColorRow *>(&input))
            row->comboBox()->setColorValue(color);
        else if (auto *value = dynamic_cast<ColorValueInput *>(&input))
            value->setColorValue(color);
    });
    m_scheme->setCurrentIndex(m_session.editedScheme() == DesignSession::Scheme::Dark ? 1 : 0);
}

void ModernOptionsPanel::refresh()
{
    const ModernOptions &options = m_session.modernOptions();
    const auto show = [](QCheckBox *box, const std::optional<WebRgb> &color, const QString &text) {
        box->setText(color ? text + u": "_s + ScrollbarColours::hexText(*color) : text);
    };
    show(m_hover, options.hover, u"Own thumb colour under the pointer"_s);
    show(m_pressed, options.pressed, u"Own thumb colour while pressed"_s);
    const std::optional<ModernOptions::FirefoxTrack> offer = m_session.firefoxTrackOffer();
    const QString track = ModernOptions::firefoxTrackName(options.firefoxTrack);
    m_firefoxLabel->setText(u"Firefox shows the thumb on the %1."_s.arg(track));
    m_firefoxButton->setVisible(offer.has_value());
    if (offer) {
        const QString text
            = u"Use the %1 as Firefox's track"_s.arg(ModernOptions::firefoxTrackName(*offer));
        m_firefoxButton->setText(text);
        m_firefoxButton->setAccessibleName(text);
        m_firefoxButton->setToolTip(u"Firefox shows only thumb and track: this part colour of "
                                    u"the design reaches 3:1 against the thumb"_s);
    }
}
