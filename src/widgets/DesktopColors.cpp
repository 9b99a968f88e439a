// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopColors.h"

#include "Contrast.h"
#include "QtColors.h"

#include <memory>
#include <optional>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPalette>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QStyleHints>
#include <QWidget>

namespace {

class PaletteFollower final : public QObject
{
public:
    PaletteFollower(QWidget &widget, std::function<void()> deriveColors)
        : QObject(&widget)
        , m_derive(std::move(deriveColors))
    {
        widget.installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // The desktop's dark or light preference, where the platform theme reports it.
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            &PaletteFollower::deriveSoon);
#endif
        derive();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
            derive();
            break;
        case QEvent::ApplicationPaletteChange:
            // Once every widget has the new palette, the parent among them.
            deriveSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void derive()
    {
        // Setting the colours changes the palette again.
        if (m_deriving)
            return;
        m_deriving = true;
        m_derive();
        m_deriving = false;
    }

    void deriveSoon()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                derive();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_derive;
    bool m_deriving = false;
    bool m_pending = false;
};

// What an editor showed before a dark palette came: its lexer's colours and papers, its margins
// and its caret, to go back to on a light one.
struct LightCode
{
    QHash<int, std::pair<QColor, QColor>> styles;
    QColor defaultColor;
    QColor defaultPaper;
    long marginsFore = 0;
    long marginsBack = 0;
    long caret = 0;
};

QColor fromScintilla(long value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

LightCode lightCodeOf(QsciScintilla &editor)
{
    LightCode light;
    QsciLexer *lexer = editor.lexer();
    for (int style = 0; style < 128; ++style) {
        if (!lexer->description(style).isEmpty())
            light.styles.insert(style, { lexer->color(style), lexer->paper(style) });
    }
    light.defaultColor = lexer->defaultColor();
    light.defaultPaper = lexer->defaultPaper();
    light.marginsFore
        = editor.SendScintilla(QsciScintilla::SCI_STYLEGETFORE, QsciScintilla::STYLE_LINENUMBER);
    light.marginsBack
        = editor.SendScintilla(QsciScintilla::SCI_STYLEGETBACK, QsciScintilla::STYLE_LINENUMBER);
    light.caret = editor.SendScintilla(QsciScintilla::SCI_GETCARETFORE);
    return light;
}

void restore(QsciScintilla &editor, const LightCode &light)
{
    QsciLexer *lexer = editor.lexer();
    lexer->setDefaultColor(light.defaultColor);
    lexer->setDefaultPaper(light.defaultPaper);
    for (auto it = light.styles.cbegin(); it != light.styles.cend(); ++it) {
        lexer->setColor(it.value().first, it.key());
        lexer->setPaper(it.value().second, it.key());
    }
    editor.setMarginsForegroundColor(fromScintilla(light.marginsFore));
    editor.setMarginsBackgroundColor(fromScintilla(light.marginsBack));
    editor.setCaretForegroundColor(fromScintilla(light.caret));
    editor.resetSelectionBackgroundColor();
    editor.resetSelectionForegroundColor();
}

} // namespace

namespace DesktopColors {

QPalette inherited(const QWidget &widget)
{
    if (widget.isWindow() || !widget.parentWidget())
        return QApplication::palette(&widget);
    return widget.parentWidget()->palette();
}

void follow(QWidget &widget, std::function<void()> derive)
{
    new PaletteFollower(widget, std::move(derive));
}

void followInCode(QsciScintilla &editor)
{
    // The light look is the editor's own, kept from before the first dark palette.
    auto light = std::make_shared<std::optional<LightCode>>();
    follow(editor, [&editor, light] {
        const QPalette palette = inherited(editor);
        if (!isDark(palette)) {
            if (light->has_value()) {
                restore(editor, **light);
                light->reset();
            }
            return;
        }
        if (!light->has_value())
            *light = lightCodeOf(editor);
        else
            restore(editor, **light);
        fitLexer(*editor.lexer(), palette);
        fitEditor(editor, palette);
    });
}

bool isDark(const QPalette &palette)
{
    return Contrast::luminance(palette.color(QPalette::WindowText))
        > Contrast::luminance(palette.color(QPalette::Window));
}

QColor accent(const QPalette &palette)
{
    const QColor light = toQColor(clAccent);
    if (!isDark(palette))
        return light;
    // The same hue, dark enough for the palette's light text to read on it.
    const QColor text = palette.color(QPalette::WindowText);
    QColor dark = QColor::fromHslF(light.hslHueF(), 0.35f, 0.24f);
    for (int step = 0; step < 20 && Contrast::ratio(text, dark) < 7.0; ++step)
        dark = dark.darker(110);
    return dark;
}

QColor page(const QPalette &palette)
{
    return isDark(palette) ? palette.color(QPalette::Base) : QColor(Qt::white);
}

QColor readableOn(const QColor &color, const QColor &background, double ratio)
{
    if (Contrast::ratio(color, background) >= ratio)
        return color;
    const bool lighten = Contrast::isDark(background);
    const float hue = color.hslHueF();
    const float saturation = color.hslSaturationF();
    float lightness = color.lightnessF();
    QColor candidate = color;
    for (int step = 0; step < 100 && Contrast::ratio(candidate, background) < ratio; ++step) {
        lightness = qBound(0.0f, lightness + (lighten ? 0.01f : -0.01f), 1.0f);
        candidate = QColor::fromHslF(hue < 0 ? 0 : hue, saturation, lightness);
    }
    return candidate;
}

void fitLexer(QsciLexer &lexer, const QPalette &palette)
{
    if (!isDark(palette))
        return;
    const QColor paper = palette.color(QPalette::Base);
    lexer.setDefaultPaper(paper);
    lexer.setPaper(paper, -1);
    lexer.setDefaultColor(palette.color(QPalette::Text));
    for (int style = 0; style < 128; ++style) {
        if (lexer.description(style).isEmpty())
            continue;
        lexer.setPaper(paper, style);
        // A little over 4.5:1, which the colour's rounding to whole channels keeps.
        lexer.setColor(readableOn(lexer.color(style), paper, 4.7), style);
    }
}

void fitEditor(QsciScintilla &editor, const QPalette &palette)
{
    if (!isDark(palette))
        return;
    editor.setMarginsBackgroundColor(palette.color(QPalette::Window));
    editor.setMarginsForegroundColor(palette.color(QPalette::WindowText));
    editor.setCaretForegroundColor(palette.color(QPalette::Text));
    editor.setSelectionBackgroundColor(palette.color(QPalette::Highlight));
    editor.setSelectionForegroundColor(palette.color(QPalette::HighlightedText));
}

} // namespace DesktopColors
