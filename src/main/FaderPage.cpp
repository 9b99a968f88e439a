// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaderPage.h"

#include "QtColors.h"
#include "TJvGammaPanel.h"
#include "TJvSpinEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Presets in the page's two columns, row by row.
constexpr std::array<int, 10> presetGridOrder { 0, 1, 2, 3, 4, 5, 7, 6, 8, 9 };

// The caption with its mnemonic marked; the letters differ from the window's other mnemonics.
// The page's fields, the mode tabs and the frame take most letters; three presets keep one.
QString withMnemonic(const QString &caption)
{
    static const std::array<std::pair<const char *, int>, 3> letters { {
        { "Quick Green", 0 },
        { "Slow Orange", 3 },
        { "Dark Phar", 3 },
    } };
    for (const auto &[name, position] : letters) {
        if (caption == QLatin1StringView(name))
            return QString(caption).insert(position, u'&');
    }
    return caption;
}

QIcon swatchIcon(TColor color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(toQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

// A button clicked draws itself released at once, before it says it was clicked, which
// composes the whole window (and the preview's last frame in it) before the preset can reach the
// preview. Its look follows on the next repaint instead, which the preview's new frame then
// shares.
class PresetButtonLook : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) {
            auto *button = static_cast<QWidget *>(watched);
            if (button->updatesEnabled()) {
                button->setUpdatesEnabled(false);
                QMetaObject::invokeMethod(
                    button, [button] { button->setUpdatesEnabled(true); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

FaderPage::FaderPage(QWidget *parent)
    : QWidget(parent)
{
    auto *presets = new QGridLayout;
    presets->setSpacing(4);
    auto *presetLook = new PresetButtonLook(this);
    for (int position = 0; position < int(presetGridOrder.size()); ++position) {
        const FaderPreset &preset = FaderEffect::presets.at(presetGridOrder.at(position));
        const QString caption = QString::fromLatin1(preset.caption);
        auto *button = new QPushButton(withMnemonic(caption), this);
        button->setObjectName(u"preset:"_s + caption);
        button->setAccessibleName(caption);
        button->setIcon(swatchIcon(preset.buttonColor));
        button->installEventFilter(presetLook);
        presets->addWidget(button, position / 2, position % 2);
        connect(
            button, &QPushButton::clicked, this, [this, &preset] { Q_EMIT presetChosen(preset); });
    }

    m_manualSettings = new QCheckBox(u"&Manual Settings"_s, this);
    m_manualSettings->setObjectName(u"ManualSettings"_s);
    m_manualSettings->setAccessibleName(u"Manual Settings"_s);
    m_manualSettings->setToolTip(u"Check this box to\r\nchange values manually"_s);
    connect(m_manualSettings, &QCheckBox::clicked, this,
        [this] { FaderEffect::toggleManualSettings(*this); });

    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    const std::array<QString, 4> captions { u"Start C&olor"_s, u"Max Inc&rement"_s,
        u"&Loop interval"_s, u"Chan&ge Interval"_s };
    // What each number is, as a screen reader names it, and what it does in the fader script.
    const std::array<QString, 4> names { u"Start color value"_s,
        u"Max increment of the color value"_s, u"Loop interval in milliseconds"_s,
        u"Change interval, step of the color value"_s };
    const std::array<QString, 4> purposes {
        u"The color value the fade starts from, as a number"_s,
        u"How far the color value climbs before the fade starts again"_s,
        u"Milliseconds between two steps of the fade"_s,
        u"How much the color value grows at each step"_s,
    };
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(captions.at(i), this);
        auto *spin = new TJvSpinEdit(this);
        spin->setRange(0, FaderEffect::fieldMaximum);
        spin->setValue(0);
        spin->setObjectName(u"FaderField"_s + QString::number(i + 1));
        spin->setAccessibleName(names.at(i));
        spin->setAccessibleDescription(purposes.at(i));
        label->setBuddy(spin);
        label->hide();
        spin->hide();
        fields->addWidget(label, i, 0);
        fields->addWidget(spin, i, 1);
        m_fields.at(i) = spin;
        m_fieldLabels.at(i) = label;
        connect(spin, &TJvSpinEdit::changed, this, &FaderPage::fieldChanged);
    }
    fields->setColumnStretch(1, 1);

    // The picked start colour passes through these two on its way into the start field.
    m_htmlText = new QLineEdit(u"Edit1"_s, this);
    m_htmlText->setObjectName(u"Edit1"_s);
    m_decimalText = new QLineEdit(u"Edit2"_s, this);
    m_decimalText->setObjectName(u"Edit2"_s);
    for (QLineEdit *carrier : { m_htmlText, m_decimalText }) {
        carrier->setEnabled(false);
        carrier->hide();
    }

    m_gammaPanel = new TJvGammaPanel(this);
    m_gammaPanel->setObjectName(u"JvGammaPanel1"_s);
    m_gammaPanel->setAccessibleName(u"Start color gradient"_s);
    m_gammaPanel->setToolTip(
        u"Left click: start color of the fader\r\nRight click: second color"_s);
    // What the tool tip says for the mouse, said for the keyboard.
    m_gammaPanel->setAccessibleDescription(
        u"Picks the start color of the fader. Up and Down arrows change the hue, Left and Right "
        u"the lightness; Page Up and Page Down move by a tenth of the hues, Home and End go to "
        u"the lightest and the darkest. The same keys with Ctrl pick the second color."_s);
    connect(m_gammaPanel, &TJvGammaPanel::colorsChanged, this, &FaderPage::gradientChanged);

    auto *left = new QVBoxLayout;
    left->addLayout(presets);
    left->addWidget(m_manualSettings);
    left->addLayout(fields);
    left->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(m_gammaPanel, 0, Qt::AlignTop);

    auto *box = new QGroupBox(u" About <Fader> "_s, this);
    box->setObjectName(u"AboutFader"_s);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QLabel(u"<Fader> is JavaScript powered Scrollbar effect."_s, box));

    auto *page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    page->addWidget(box);
}

TJvSpinEdit *FaderPage::field(FaderField which) const
{
    return m_fields.at(static_cast<int>(which));
}

QString FaderPage::fieldText(FaderField which) const
{
    return field(which)->text();
}

void FaderPage::setFieldText(FaderField which, const QString &text)
{
    field(which)->setText(text);
}

void FaderPage::setHtmlText(const QString &text)
{
    m_htmlText->setText(text);
}

QString FaderPage::decimalText() const
{
    return m_decimalText->text();
}

void FaderPage::setDecimalText(const QString &text)
{
    m_decimalText->setText(text);
}

QWidget *FaderPage::manualControl(int index) const
{
    if (index < 4)
        return m_fields.at(index);
    return m_fieldLabels.at(index - 4);
}

bool FaderPage::isManualControlVisible(int index) const
{
    return !manualControl(index)->isHidden();
}

void FaderPage::setManualControlVisible(int index, bool visible)
{
    manualControl(index)->setVisible(visible);
}
