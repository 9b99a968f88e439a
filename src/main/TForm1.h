// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorRow.h"
#include "ColorRowSet.h"
#include "DesignSession.h"
#include "LiveColorPreview.h"
#include "PreviewPanel.h"

#include <functional>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <vector>

class BlinkerPage;
class FaderPage;
class ModernPreviewView;
class PreviewView;
class QCheckBox;
class QLabel;
class QTabWidget;
class TJvColorDialog;

// The designer window: the five mode pages on the left, the preview panel on the right, and
// the frame commands below. It holds the widgets and the one colour dialog that every colour
// square opens, and reports what the user does to its design session, which decides what runs.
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

    DesignSession &session() { return m_session; }
    StyleDocument &document() { return m_session.document(); }
    PreviewView *previewView() const { return m_previewView; }
    TJvColorDialog &colorDialog() const { return *m_colorDialog; }
    QTabWidget *pageControl() const { return m_pageControl; }
    bool hintsShown() const { return m_hintsShown; }
    // What the preview shows while a colour dialog is open.
    LiveColorPreview &livePreview() { return m_livePreview; }

    // The preview panel, and its controls as the tests reach them.
    PreviewPanel &previewPanel() const { return *m_previewPanel; }
    QLabel *designChecksLabel() const { return m_previewPanel->designChecksLabel(); }
    ModernPreviewView *modernPreviewView() const { return m_previewPanel->modernPreviewView(); }
    QCheckBox *modernPreviewBox() const { return m_previewPanel->modernPreviewBox(); }
    QCheckBox *pauseEffectsBox() const { return m_previewPanel->pauseEffectsBox(); }
    // Tests replace the desktop's URL handler (QDesktopServices::openUrl) of "Open in browser".
    void setUrlOpener(std::function<bool(const QUrl &)> opener)
    {
        m_previewPanel->setUrlOpener(std::move(opener));
    }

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
    QWidget *buildHintsStrip();
    QWidget *buildBottomBar();
    void connectRow(ColorRow &row);
    void setNaturalTabOrder();

    void runShowSequence();
    void pickThroughSquare(ColorRow &row);
    void activePageChanged(int index);
    void nameModePages();
    void focusMoved(QWidget *old, QWidget *now);
    void setHintsShown(bool shown);
    void openHelp();

    static Generator pageGenerator(int pageIndex);

    DesignSession m_session;
    LiveColorPreview m_livePreview { m_session.document() };
    TJvColorDialog *m_colorDialog = nullptr;
    PreviewView *m_previewView = nullptr;
    PreviewPanel *m_previewPanel = nullptr;
    QTabWidget *m_pageControl = nullptr;
    FaderPage *m_faderPage = nullptr;
    BlinkerPage *m_blinkerPage = nullptr;
    QCheckBox *m_hints = nullptr;
    ColorRowSet m_rows;

    QPointer<QWidget> m_lastFocus;
    std::vector<std::pair<QPointer<QWidget>, QString>> m_storedHints;
    bool m_hintsShown = true;
    bool m_shownOnce = false;
};
