#pragma once

#include "ColorRow.h"
#include "LiveColorPreview.h"
#include "StyleDocument.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <vector>

class BlinkerPage;
class EffectPause;
class FaderPage;
class ModernPreviewView;
class PreviewView;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class TJvColorDialog;

// The designer window: the five mode pages on the left, the preview of the generated code on
// the right, and the frame commands below. It owns the code slots (document()) and the one
// colour dialog that every colour square opens.
class TForm1 : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    enum PageIndex {
        Standard3DPage,
        FlatStylePage,
        Advanced3DPage,
        FaderPageIndex,
        BlinkerPageIndex
    };

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    StyleDocument &document() { return m_document; }
    PreviewView *previewView() const { return m_previewView; }
    TJvColorDialog &colorDialog() const { return *m_colorDialog; }
    QTabWidget *pageControl() const { return m_pageControl; }
    bool hintsShown() const { return m_hintsShown; }

    // The page generators and the preview colours, as the inputs run them.
    void runGenerator(Generator generator);

    // The code for today's browsers of the design whose classic code is in head; empty where
    // the classic generator writes none.
    QString modernCode();
    // The contrast and motion warnings of that design, as the designer shows them.
    QStringList designWarnings();
    QLabel *designChecksLabel() const { return m_checksLabel; }
    ModernPreviewView *modernPreviewView() const { return m_modernView; }
    QCheckBox *modernPreviewBox() const { return m_modernPreviewBox; }
    QCheckBox *pauseEffectsBox() const { return m_pauseBox; }
    bool modernPreviewShown() const;
    // "Open in browser": the previewed page, as a copy the desktop's browser can open.
    void openInBrowser();
    QUrl openedInBrowser() const { return m_openedInBrowser; }
    // Tests replace the desktop's URL handler (QDesktopServices::openUrl).
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }
    // What the preview shows while a colour dialog is open.
    LiveColorPreview &livePreview() { return m_livePreview; }

Q_SIGNALS:
    void viewCodeRequested();
    void aboutRequested();
    void partsReferenceRequested();
    // The window was closed; the program ends with it.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBanner();
    QWidget *buildColorPage(Generator generator, const QString &boxCaption, QWidget *boxText);
    QWidget *buildPreviewPanel();
    QWidget *buildModernTools(QWidget *parent);
    QWidget *buildHintsStrip();
    QWidget *buildBottomBar();
    ColorRow &addColorRow(const ColorRowDefinition &definition, QWidget *parent);
    void setNaturalTabOrder();

    void runShowSequence();
    void pickThroughSquare(ColorRow &row);
    // The document a colour in `row` would give, for the live preview; none where the row's
    // generator writes script (its preview reloads, it cannot follow a dialog).
    LiveColorPreview::Builder liveBuilder(const ColorRow &row);
    static void runColorGenerator(
        StyleDocument &document, Generator generator, const std::vector<ColorInput *> &inputs);
    void activePageChanged(int index);
    void focusMoved(QWidget *old, QWidget *now);
    void setHintsShown(bool shown);
    void openHelp();
    std::array<TColor, 12> blinkerColors() const;
    QByteArray modernDocument();
    QString previewCopyPath(const QString &name) const;
    void scheduleDesignUpdate();
    void updateDesignSide();
    void setModernPreview(bool modern);

    static Generator pageGenerator(int pageIndex);

    StyleDocument m_document;
    LiveColorPreview m_livePreview { m_document };
    TJvColorDialog *m_colorDialog = nullptr;
    PreviewView *m_previewView = nullptr;
    QTabWidget *m_pageControl = nullptr;
    FaderPage *m_faderPage = nullptr;
    BlinkerPage *m_blinkerPage = nullptr;
    QCheckBox *m_hints = nullptr;
    std::vector<std::unique_ptr<ColorRow>> m_rows;

    bool codeIsCurrent(Generator generator) const;

    // What ran last, and which page generator wrote the code in head last.
    std::optional<Generator> m_lastGenerator;
    std::optional<Generator> m_lastCodeGenerator;
    QPointer<QWidget> m_lastFocus;
    std::vector<std::pair<QPointer<QWidget>, QString>> m_storedHints;
    bool m_hintsShown = true;
    bool m_shownOnce = false;
    bool m_destroying = false;

    QStackedWidget *m_previewStack = nullptr;
    ModernPreviewView *m_modernView = nullptr;
    QCheckBox *m_modernPreviewBox = nullptr;
    QCheckBox *m_pauseBox = nullptr;
    QLabel *m_checksLabel = nullptr;
    EffectPause *m_classicPause = nullptr;
    EffectPause *m_modernPause = nullptr;
    bool m_designUpdatePending = false;
    // The copies of the previewed page for the modern view and the browser.
    QTemporaryDir m_previewFolder;
    QUrl m_openedInBrowser;
    std::function<bool(const QUrl &)> m_openUrl;
};
